/*
 * Gathers the current World's interface, the global settings and a few engine values into one JSON
 * object. DumpScene fills it in a single pass, with a helper for each list and for the focus name.
 * The helpers look the objects up afresh on each call and keep no state between calls, so a World
 * must be current when DumpScene runs.
 */
#include "app/SceneDump.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/Toggle.h"
#include "game/frontend/MenuNavigation.h"

namespace hs::app {
namespace {

using Json = nlohmann::json;

bool IsCanvasObject(const GameObject& o) {
  const Canvas* c = o.GetComponent<Canvas>();
  return c && c->enabled();
}

Json Panels() {
  // Starting from an explicit array makes an empty result print as [] rather than null.
  Json panels = Json::array();
  World::Current().ForEachObject([&](GameObject& o) {
    const Transform* parent = o.transform().parent();
    // One test for both cases lists a canvas nested directly in another canvas once. With canvas A
    // holding B and B holding C, A and B are listed and C is not, unless B is a canvas too.
    if (IsCanvasObject(o) || (parent && IsCanvasObject(parent->gameObject())))
      panels.push_back(o.name());
  });
  return panels;
}

Json Texts() {
  Json texts = Json::array();
  for (Text* t : FindObjectsOfType<Text>()) {
    if (!t->isActiveAndEnabled()) continue;
    texts.push_back({{"object", t->gameObject().name()}, {"text", t->text}});
  }
  return texts;
}

// A button's lettering as shown: its active labels in tree order, joined by spaces.
void CollectLabels(const Transform& t, std::string& out) {
  // An inactive object ends the walk for its whole subtree.
  if (!t.gameObject().activeInHierarchy()) return;
  // A disabled or empty label adds nothing itself, but its children are still visited below.
  if (const Text* label = t.gameObject().GetComponent<Text>();
      label && label->enabled() && !label->text.empty()) {
    if (!out.empty()) out += ' ';
    out += label->text;
  }
  for (int i = 0; i < t.childCount(); ++i) CollectLabels(*t.GetChild(i), out);
}

Json Buttons() {
  Json buttons = Json::array();
  auto add = [&](const Selectable& s) {
    if (!s.isActiveAndEnabled()) return;
    std::string text;
    CollectLabels(s.transform(), text);
    buttons.push_back({{"object", s.gameObject().name()},
                       {"text", text},
                       {"interactable", s.IsInteractable()}});
  };
  for (const Button* b : FindObjectsOfType<Button>()) add(*b);
  for (const Toggle* t : FindObjectsOfType<Toggle>()) add(*t);
  return buttons;
}

Json Settings() {
  const SettingsStore& store = SettingsStore::Global();
  Json settings = Json::object();
  for (const std::string& key : store.Keys()) {
    // The stored type picks the getter, so a number stays a JSON number instead of becoming a
    // string. A key of type None is left out.
    switch (store.TypeOf(key)) {
      case SettingsStore::ValueType::Int:
        settings[key] = store.GetInt(key);
        break;
      case SettingsStore::ValueType::Float:
        settings[key] = store.GetFloat(key);
        break;
      case SettingsStore::ValueType::String:
        settings[key] = store.GetString(key);
        break;
      case SettingsStore::ValueType::None:
        break;
    }
  }
  return settings;
}

// The widget the keys and the pad would press, while its ring shows.
std::string Focus() {
  const MenuNavigation* nav = FindObjectOfType<MenuNavigation>();
  // No navigation, a hidden ring and nothing focused all end as null, which gives "".
  const Selectable* s = nav && nav->ringShown() ? nav->focused() : nullptr;
  return s ? s->gameObject().name() : "";
}

}  // namespace

Json DumpScene() {
  World& world = World::Current();
  // May be null; the voice count is then reported as 0.
  const AudioSystem* audio = world.FindSystem<AudioSystem>();
  return {{"frame", Time::frameCount()},
          {"scene", SceneManager::ActiveSceneName()},
          {"panels", Panels()},
          {"texts", Texts()},
          {"buttons", Buttons()},
          {"focus", Focus()},
          {"toast", Toast::CurrentText()},
          {"settings", Settings()},
          {"voices", audio ? audio->voiceCount() : 0},
          {"timeScale", Time::timeScale()},
          {"lastLink", Application::lastOpenedUrl()}};
}

}  // namespace hs::app
