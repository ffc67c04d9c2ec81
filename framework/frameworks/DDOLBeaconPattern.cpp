/*
 * Looks up persistent objects by the name on their beacon. A lookup has two steps in a fixed
 * order: GetCurrentDDOLObjects takes a snapshot of the persistent roots, then Search reads only
 * that snapshot. The trackers do both in Start and keep the result, while GetTrackableObject
 * repeats both on each call for a listed key that has a name.
 */
#include "framework/frameworks/DDOLBeaconPattern.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "framework/utilities/Utilities.h"

namespace TarnwickCore::Frameworks::DDOLBeaconPattern {

std::vector<Engine::GameObject*> AGetDDOLObjects::GetDDOLObjects() {
    return Utilities::DontDestroyOnLoadObjects::GetDontDestroyOnLoadObjects();
}

void AGetDDOLObjects::GetCurrentDDOLObjects() {
    DDOLObjects.clear();
    for (auto* root : GetDDOLObjects()) DDOLObjects.emplace_back(root);
}

Engine::GameObject* AGetDDOLObjects::Search(const std::string& name, bool deep) const {
    for (const auto& handle : DDOLObjects) {
        Engine::GameObject* root = handle.Get();
        // A root may have been destroyed since the snapshot, or be marked and still waiting for
        // the frame to end; both are skipped.
        if (!root || root->IsDestroyed()) continue;
        std::vector<DDOLBeacon*> candidates;
        if (deep) candidates = root->GetComponentsInChildren<DDOLBeacon>(true);
        else if (auto* b = root->GetComponent<DDOLBeacon>()) candidates.push_back(b);
        // The first match in root order wins. In a deep search the result is the object holding
        // the beacon, which may be a descendant and not the root.
        for (auto* b : candidates)
            if (b->_UniqueName == name) return &b->gameObject();
    }
    Engine::Log::Error(Engine::Format("No persistent object carries a beacon named '{0}'.", name));
    return nullptr;
}

void DDOLTracker::Start() {
    GetCurrentDDOLObjects();
    Engine::GameObject* found = Search(_NameToLocate, _LookIntoChildren);
    locatedObject_ = Engine::Ref<Engine::GameObject>(found);
    // Records the outcome of this search only: if the object is destroyed later, foundObject()
    // stays true while locatedObject() reads as none.
    foundObject_ = found != nullptr;
}

void DDOLTrackingGroup::Start() {
    GetCurrentDDOLObjects();
    trackedObjects_.clear();
    for (std::size_t i = 0; i < _DDOLKeys.size(); ++i) {
        const std::string& key = _DDOLKeys[i];
        // Skipping by index keeps the two lists aligned: keys A, A, B with names x, y, z give A
        // the name x and B the name z.
        if (trackedObjects_.count(key)) {
            Engine::Log::Error(Engine::Format("Tracking key '{0}' is listed twice; the first entry is kept.", key));
            continue;
        }
        if (i >= _NamesToLocate.size()) {
            Engine::Log::Error(Engine::Format("Tracking key '{0}' has no name to locate.", key));
            // The key is entered as not found, so every listed key has an entry in the map.
            trackedObjects_.emplace(key, DDOLTrackedObject(nullptr, false));
            continue;
        }
        Engine::GameObject* found = Search(_NamesToLocate[i], true);
        trackedObjects_.emplace(key, DDOLTrackedObject(found, found != nullptr));
    }
}

Engine::GameObject* DDOLTrackingGroup::GetTrackableObject(const std::string& nameToFind) {
    for (std::size_t i = 0; i < _DDOLKeys.size(); ++i) {
        // Takes the first index holding the key, the same entry Start keeps for a repeated key.
        // The stored map is neither read nor updated.
        if (_DDOLKeys[i] != nameToFind) continue;
        GetCurrentDDOLObjects();
        if (i >= _NamesToLocate.size()) {
            Engine::Log::Error(Engine::Format("Tracking key '{0}' has no name to locate.", nameToFind));
            return nullptr;
        }
        return Search(_NamesToLocate[i], true);
    }
    Engine::Log::Error(Engine::Format("Tracking key '{0}' is not listed.", nameToFind));
    return nullptr;
}

}  // namespace TarnwickCore::Frameworks::DDOLBeaconPattern
