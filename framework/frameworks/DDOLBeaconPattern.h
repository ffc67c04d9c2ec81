// Finding persistent objects by a name tag: a beacon on a persistent object carries the tag,
// and trackers in ordinary scenes look it up among the persistent roots.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace TarnwickCore::Frameworks::DDOLBeaconPattern {

class AGetDDOLObjects : public Engine::Behaviour {
public:
    // The persistent roots last read, as checked handles: a root destroyed since reads as none.
    std::vector<Engine::Ref<Engine::GameObject>> DDOLObjects;
    void GetCurrentDDOLObjects();

protected:
    static std::vector<Engine::GameObject*> GetDDOLObjects();
    // The object of the first beacon named name: on the roots themselves, or (deep) in each root
    // and its descendants, inactive ones included. Logs an error and gives none when absent.
    Engine::GameObject* Search(const std::string& name, bool deep) const;
};

class DDOLBeacon : public Engine::Behaviour {
public:
    std::string _UniqueName;
    const std::string& uniqueName() const { return _UniqueName; }
    void SetUniqueName(std::string n) { _UniqueName = std::move(n); }
};

class DDOLTracker : public AGetDDOLObjects {
public:
    std::string _NameToLocate;
    bool _LookIntoChildren = false;
    bool foundObject() const { return foundObject_; }
    Engine::GameObject* locatedObject() const { return locatedObject_.Get(); }
    // Reads the persistent roots and searches again; runs before the first frame.
    void Start() override;

private:
    bool foundObject_ = false;
    Engine::Ref<Engine::GameObject> locatedObject_;
};

class DDOLTrackingGroup : public AGetDDOLObjects {
public:
    class DDOLTrackedObject {
    public:
        DDOLTrackedObject(Engine::GameObject* located, bool found) : locatedObject_(located), found_(found) {}
        Engine::GameObject* locatedObject() const { return locatedObject_.Get(); }
        bool found() const { return found_; }

    private:
        Engine::Ref<Engine::GameObject> locatedObject_;
        bool found_;
    };

    std::vector<std::string> _DDOLKeys;
    std::vector<std::string> _NamesToLocate;  // parallel to the keys
    const std::map<std::string, DDOLTrackedObject>& trackedObjects() const { return trackedObjects_; }

    void Start() override;
    // A fresh search for the name listed under the key; none (and an error line) for a key not listed.
    Engine::GameObject* GetTrackableObject(const std::string& nameToFind);

private:
    std::map<std::string, DDOLTrackedObject> trackedObjects_;
};

}  // namespace TarnwickCore::Frameworks::DDOLBeaconPattern
