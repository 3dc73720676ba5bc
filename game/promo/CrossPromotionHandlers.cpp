/*
 * Runs a promotion panel as a chain of routines over a cached descriptor and numbered icon files.
 * Start shows a usable cache through updateUI, which then asks for an update check, or goes
 * straight to the download; DownloadJsonDescriptor passes the text to updateMoreAppsPage, which
 * stores a newer descriptor and returns to updateUI. Icon checks and cache changes run in OnWorker
 * while the routine waits frame by frame. Steps report by text, where an empty string means
 * success.
 */
#include "game/promo/CrossPromotionHandlers.h"

#include <any>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Png.h"
#include "engine/platform/Printable.h"
#include "engine/platform/Workers.h"
#include "engine/store/AtomicFile.h"
#include "game/core/AnalyticsEvents.h"

namespace hs {

using Step = CrossPromoHandler::ShowStep;

// The five file names and icon prefixes must stay distinct: the classes share one cache folder and
// number their icons from 0, so a common prefix would let one class overwrite another's icons.
const CrossPromoHandler::Variant SelfCrossPromotionHandler::kVariant{
    "Marrowby_SelfCrossPromo.json", "SelfCrossPromo_", "SelfCrossPromo: ", Step::EnableImage,
    nullptr};
const CrossPromoHandler::Variant NativeAdsHandler::kVariant{
    "Marrowby_NativeAds.json", "NativeAds_", "NativeAds: ", Step::EnableImageAndShowObject,
    AnalyticsEvents::CrossPromoLink::game_link1};
const CrossPromoHandler::Variant GameLink2Handler::kVariant{
    "GameLink2_NativeAds.json", "Gamelink2NativeAds_", "NativeAds: ",
    Step::EnableImageAndShowObject, AnalyticsEvents::CrossPromoLink::game_link2};
const CrossPromoHandler::Variant GameLink3Handler::kVariant{
    "GameLink3_NativeAds.json", "Gamelink3NativeAds_", "NativeAds: ", Step::ShowImageObject,
    nullptr};
const CrossPromoHandler::Variant IconLinkHandler::kVariant{
    "icon_Ads.json", "IconAds_", "NativeAds: ", Step::EnableImageAndShowObject, nullptr};

namespace {

// Runs `task` on a worker and yields what it returned (a reason, empty for success).
Routine OnWorker(std::function<std::string()> task) {
  // Shared by the routine and the callback, so the callback still has a valid place to write if
  // the routine is gone first. The optional tells "not finished" from "finished with an empty
  // reason".
  auto outcome = std::make_shared<std::optional<std::string>>();
  RunOnWorker(std::move(task), [outcome](std::string why) { *outcome = std::move(why); });
  while (!*outcome) co_await StaticWaits::frame;
  std::string why = std::move(**outcome);
  co_yield std::move(why);
}

// The pointer form of any_cast gives null instead of throwing, so a step that ended without
// yielding a text counts as failed, not as an empty success.
std::string Reason(const std::any& value) {
  const auto* text = std::any_cast<std::string>(&value);
  return text ? *text : std::string("the step was stopped");
}

}  // namespace

// Both references are kept, not copied. The derived classes pass their static members, which
// outlive every panel.
CrossPromoHandler::CrossPromoHandler(const Variant& variant, bool& updatesChecked)
    : variant_(variant),
      updatesChecked_(updatesChecked),
      utils_(variant.fileName, variant.iconPrefix) {}

// The flags belong to the classes, not to a list here, so a new handler class needs its own line.
void CrossPromoHandler::ForgetRun() {
  SelfCrossPromotionHandler::_updatesChecked = false;
  NativeAdsHandler::_updatesChecked = false;
  GameLink2Handler::_updatesChecked = false;
  GameLink3Handler::_updatesChecked = false;
  IconLinkHandler::_updatesChecked = false;
}

std::string CrossPromoHandler::Prefixed(std::string_view message) const {
  return std::string(variant_.logPrefix) + std::string(message);
}

void CrossPromoHandler::Start() {
  // The existence test comes first so that a first run, with no file yet, is not logged as a parse
  // error. Without a usable cache the download starts whatever updatesChecked_ holds.
  if (utils_.ConfigFileExists() && loadConfig()) {
    StartRoutine(updateUI(false));
  } else {
    checkForUpdates();
  }
  if (logOn) Log::Info("{}", Prefixed("data path: " + utils_.GetSettingsFilePath().string()));
}

// Cache and download both pass through here, so this game's own entry is dropped from both and
// their icon indexes are counted alike.
std::optional<CrossPromoDescriptor> CrossPromoHandler::parseResponse(std::string_view text,
                                                                     std::string& error) const {
  return PromoDescriptor::Parse(text, Application::identifier(), false, error);
}

bool CrossPromoHandler::loadConfig() {
  const std::filesystem::path file = utils_.GetSettingsFilePath();
  // This text stands only when Read gives nothing; Parse clears it and sets its own reason.
  std::string why = "the file cannot be read or is too long";
  std::optional<CrossPromoDescriptor> desc;
  if (const auto text = AtomicFile::Read(file, PromoDescriptor::kMaxBytes)) {
    desc = parseResponse(*text, why);
  }
  if (!desc) {
    // A damaged cache is no cache: the download below replaces it.
    Log::Error("{}", Prefixed("Json parse error in " + file.filename().string() + " (" +
                              Printable(why, 160) + "); fetching a fresh copy"));
    // With no current descriptor, updateMoreAppsPage skips the version test and accepts the
    // download whatever its number.
    _currentDesc.reset();
    return false;
  }
  _currentDesc = std::move(desc);
  return true;
}

void CrossPromoHandler::checkForUpdates() {
  // Raised before the routine starts: the updateUI at the end of a first download then finds it
  // set and does not start another download.
  updatesChecked_ = true;
  StartRoutine(DownloadJsonDescriptor());
}

Routine CrossPromoHandler::DownloadJsonDescriptor() {
  const auto request = WebRequest::Get(configFileUrl, descriptorRequest);
  while (!request->isDone()) co_await StaticWaits::frame;
  if (!request->succeeded()) {
    Log::Error("{}", Prefixed("WWW error: " + request->error()));
    co_return;
  }
  if (logOn) Log::Info("{}", Prefixed("Descriptor downloaded"));
  Routine update = updateMoreAppsPage(request->text());
  co_await std::move(update);
}

Routine CrossPromoHandler::updateMoreAppsPage(std::string text) {
  std::string why;
  std::optional<CrossPromoDescriptor> received = parseResponse(text, why);
  if (!received) {
    Log::Error("{}", Prefixed("Error parsing downloaded descriptor file: " + Printable(why, 160)));
    co_return;
  }
  bool forceReplace = false;
  if (_currentDesc) {
    // With version 3 cached, a received 3 or 2 ends here and leaves files and panel alone; 4 goes
    // on.
    if (_currentDesc->Version >= received->Version) {
      if (logOn) Log::Info("{}", Prefixed("Downloaded version is not new."));
      co_return;
    }
    // Tasks are named before they are awaited: g++ 12 mishandles temporaries (lambdas and
    // their captures) inside a co_await expression.
    std::vector<std::filesystem::path> surplus;
    // Five cached apps and three received collect the icon paths 3 and 4. Icons 0 to 2 are left
    // for the forced downloads to replace.
    for (int i = received->AppsCount; i < _currentDesc->AppsCount; ++i) {
      surplus.push_back(utils_.GetImagePath(i));
    }
    // Works on its own copy of the paths and reads nothing of the handler from the worker. Removal
    // errors are ignored, so the reason is always empty.
    std::function<std::string()> removeSurplus = [surplus] {
      std::error_code ec;
      for (const auto& file : surplus) std::filesystem::remove(file, ec);
      return std::string();
    };
    Routine removing = OnWorker(std::move(removeSurplus));
    co_await std::move(removing);
    // Icon files are named by position, not by app, so under a new list an existing icon 0 may
    // show a different game.
    forceReplace = true;
  } else if (logOn) {
    Log::Info("{}", Prefixed("First time file load"));
  }
  // The text is kept as received, own entry included; loadConfig filters it again on the next
  // start.
  std::function<std::string()> keep = [file = utils_.GetSettingsFilePath(), text] {
    std::string error;
    AtomicFile::Write(file, text, error);
    return error;
  };
  Routine keeping = OnWorker(std::move(keep));
  const std::any kept = co_await std::move(keeping);
  why = Reason(kept);
  // A failed write is only logged: the panel goes on with the descriptor in memory.
  if (!why.empty()) Log::Error("{}", Prefixed("cannot keep the descriptor: " + why));
  _currentDesc = std::move(received);
  Routine show = updateUI(forceReplace);
  co_await std::move(show);
}

Routine CrossPromoHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    Log::Error("{}", Prefixed("desciptor is NULL"));
    co_return;
  }
  for (int i = 0; i < _currentDesc->AppsCount; ++i) {
    // Presence alone is enough to skip the download; GetSprite checks the contents when the icon
    // is shown.
    if (!forceReplace && utils_.ImageExists(i)) continue;
    Routine download = downloadImage(i);
    const std::any outcome = co_await std::move(download);
    const std::string why = Reason(outcome);
    // One failed icon does not stop the remaining ones.
    if (!why.empty()) {
      Log::Error("{}", Prefixed("Failded to load image " + std::to_string(i) + ": " + why));
    }
  }
  if (!_currentDesc->Items.empty()) {
    randomNumberofApps = Random::Range(0, static_cast<int>(_currentDesc->Items.size()));
    // Set before SetButtonAction, which builds the press action from `id`.
    id = _currentDesc->Items[static_cast<size_t>(randomNumberofApps)].Id;
    Show(randomNumberofApps);
    SetButtonAction();
  }
  if (!forceReplace && !updatesChecked_) checkForUpdates();
}

// Needs _currentDesc set and `index` within Items; neither is checked here.
Routine CrossPromoHandler::downloadImage(int index) {
  const std::string url = _currentDesc->Items[static_cast<size_t>(index)].IconUrl;
  const auto request = WebRequest::Get(url, iconRequest);
  while (!request->isDone()) co_await StaticWaits::frame;
  if (!request->succeeded()) {
    std::string why = "WWW error: " + request->error();
    // co_yield only hands over the reason; the co_return after it keeps the routine from going on
    // to store a failed response.
    co_yield std::move(why);
    co_return;
  }
  // Checked by the decoder before it is kept, so the file only ever holds a usable icon.
  std::function<std::string()> check = [file = utils_.GetImagePath(index), bytes = request->body()] {
    std::string why;
    // The decoded image is dropped: decoding serves as the test, and the original bytes are what
    // is written.
    if (!PngDecode(bytes, PromoSettings::IconLimits(), &why)) return "not a usable PNG: " + why;
    AtomicFile::Write(file, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, why);
    return why;
  };
  Routine checking = OnWorker(std::move(check));
  const std::any checked = co_await std::move(checking);
  co_yield Reason(checked);
}

void CrossPromoHandler::Show(int index) {
  if (closeButton) closeButton->SetActive(true);
  UiImage* image = PromoImage.Get();
  if (!image) return;
  // Each test excludes one step, so EnableImageAndShowObject passes both, ShowImageObject only the
  // second and EnableImage only the first.
  if (variant_.show != Step::ShowImageObject) image->SetEnabled(true);
  if (variant_.show != Step::EnableImage) image->gameObject().SetActive(true);
  std::string why;
  // Assigned even when empty, so a failed icon does not leave another app's picture above this
  // app's button.
  image->sprite = utils_.GetSprite(index, why);
  if (!image->sprite) Log::Error("{}", Prefixed(why));
}

void CrossPromoHandler::SetButtonAction() {
  Button* button = PlayBtn.Get();
  if (!button) return;
  // 0 means no listener has been added yet. Removing by id takes away only the one this handler
  // added.
  if (listenerId_) button->onClick.RemoveListener(listenerId_);
  listenerId_ = button->onClick.AddListener(getBtnAction(id));
}

// The action captures the id and link but not the handler, so it stays tied to the app chosen when
// it was made, even if `id` changes later.
std::function<void()> CrossPromoHandler::getBtnAction(std::string packageId) {
  const char* link = variant_.reportLink;
  return [packageId = std::move(packageId), link] {
    if (!Application::OpenURL("market://details?id=" + packageId)) return;
    if (link) AnalyticsEvents::CrossPromo(link);
  };
}

}  // namespace hs
