// A behaviour that writes each hook it receives into a shared journal, for order tests.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace EngineTests {

using Journal = std::shared_ptr<std::vector<std::string>>;

class Recorder : public Engine::Behaviour {
public:
    Recorder() = default;
    Recorder(Journal j, std::string l) : journal(std::move(j)), label(std::move(l)) {}
    Journal journal;
    std::string label;
    std::string setting;  // filled by builders after AddComponent; Awake must see it
    bool updateEveryFrame = true;

    void Write(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void Awake() override { Write("Awake" + (setting.empty() ? std::string() : "(" + setting + ")")); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        if (updateEveryFrame) Write("Update");
    }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
};

inline Recorder& AddRecorder(Engine::GameObject& o, Journal j, std::string label, bool updates = false) {
    auto& r = o.AddComponent<Recorder>(std::move(j), std::move(label));
    r.updateEveryFrame = updates;
    return r;
}

inline Journal NewJournal() { return std::make_shared<std::vector<std::string>>(); }

}  // namespace EngineTests
