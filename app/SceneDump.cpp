/*
 * Gathers the current world's state into one JSON object, read afresh on each call with nothing
 * kept in between. Three helpers collect the object names, texts and settings, and DumpScene joins
 * them with the frame count, scene name, toast and voice count. It reads World::Current() and the
 * global settings store, so it describes whichever world is current at the call.
 */
#include "app/SceneDump.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"

namespace hs::app {
namespace {

using Json = nlohmann::json;

bool IsCanvasObject(const GameObject& o) {
  const Canvas* c = o.GetComponent<Canvas>();
  return c && c->enabled();
}

Json Panels() {
  Json panels = Json::array();
  World::Current().ForEachObject([&](GameObject& o) {
    // Null for a root object, which then counts only through an enabled canvas of its own.
    const Transform* parent = o.transform().parent();
    // One level down only: a panel's own children stay out unless they carry a canvas themselves.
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

Json Settings() {
  const SettingsStore& store = SettingsStore::Global();
  Json settings = Json::object();
  for (const std::string& key : store.Keys()) {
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
      // A key with no value type is left out rather than written as null.
      case SettingsStore::ValueType::None:
        break;
    }
  }
  return settings;
}

}  // namespace

Json DumpScene() {
  World& world = World::Current();
  const AudioSystem* audio = world.FindSystem<AudioSystem>();
  return {{"frame", Time::frameCount()},
          {"scene", SceneManager::ActiveSceneName()},
          {"panels", Panels()},
          {"texts", Texts()},
          {"toast", Toast::CurrentText()},
          {"settings", Settings()},
          {"voices", audio ? audio->voiceCount() : 0}};
}

}  // namespace hs::app
