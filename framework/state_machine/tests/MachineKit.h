// Small scene builders and recording parts for the state-machine tests: a machine object with
// state children, branch objects below their states, and probes that write what happens to
// them into a shared journal.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/HeadlessPlayer.h"
#include "framework/state_machine/Branch.h"
#include "framework/state_machine/ConditionSet.h"
#include "framework/state_machine/State.h"
#include "framework/state_machine/StateMachine.h"
#include "framework/state_machine/conditions/ConditionBehaviour.h"
#include "framework/state_machine/state_events/AStateEventHandler.h"
#include "framework/state_machine/transitions/ATransition.h"

namespace MachineKit {

namespace SM = TarnwickCore::StateMachine;
using Journal = std::shared_ptr<std::vector<std::string>>;
inline Journal NewJournal() { return std::make_shared<std::vector<std::string>>(); }

inline std::string NameOf(SM::State* s) { return s ? s->gameObject().name() : "none"; }

// A condition whose verdict the test sets; it counts its updates and writes begin and end.
class ProbeCondition : public SM::Conditions::ConditionBehaviour {
public:
    Journal journal;
    std::string label;
    bool wanted = false;  // the verdict after each update
    int updates = 0;
    void OnBegin(SM::State* c, SM::State* p) override {
        ConditionBehaviour::OnBegin(c, p);
        Write("cond.OnBegin");
    }
    void OnEnd(SM::State*, SM::State*) override { Write("cond.OnEnd"); }
    void OnUpdate(SM::State*) override {
        ++updates;
        SetSatisfied(wanted);
    }
    void Write(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

// A state event that writes its calls (with the other state's name) and its activation hooks.
class ProbeEvent : public SM::StateEvents::AStateEventHandler {
public:
    Journal journal;
    std::string label;
    void OnBegin(SM::State*, SM::State* previous) override { Write("event.OnBegin(from " + NameOf(previous) + ")"); }
    void OnEnd(SM::State*, SM::State* next) override { Write("event.OnEnd(to " + NameOf(next) + ")"); }
    void OnEnable() override { Write("OnEnable"); }
    void OnDisable() override { Write("OnDisable"); }
    void Write(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

// A transition the test completes by hand.
class ProbeTransition : public SM::Transitions::ATransition {
public:
    Journal journal;
    std::string label;
    bool completeOnBegin = false;
    int updates = 0;
    void Finish() { SetComplete(true); }
    void OnBegin(SM::State* s) override {
        ATransition::OnBegin(s);
        if (completeOnBegin) SetComplete(true);
        Write("transition.OnBegin");
    }
    void OnUpdate(SM::State*) override {
        ++updates;
        Write("transition.OnUpdate");
    }
    void OnEnd(SM::State*) override { Write("transition.OnEnd"); }
    void Write(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

// A machine built in code. Objects are made inside the engine's build bracket (as a scene
// builder would), so hooks run only once Done() is called.
class MachineScene {
public:
    explicit MachineScene(Engine::Runtime& runtime, std::string name = "Machine", Engine::GameObject* parent = nullptr)
        : runtime_(runtime) {
        runtime_.BeginBuild();
        open_ = true;
        root = parent ? &parent->CreateChild(std::move(name)) : &Engine::GameObject::Create(std::move(name));
        machine = &root->AddComponent<SM::StateMachine>();
    }
    ~MachineScene() { Done(); }

    SM::State& AddState(const std::string& name, Engine::GameObject* under = nullptr) {
        auto& o = (under ? *under : *root).CreateChild(name);
        auto& s = o.AddComponent<SM::State>();
        if (!machine->_InitialState) machine->_InitialState = &s;
        return s;
    }
    // A branch object below the state's object, with its condition set.
    SM::Branch& AddBranch(SM::State& from, SM::State* to, const std::string& name = "") {
        auto& o = from.gameObject().CreateChild(name.empty() ? from.gameObject().name() + "->" + NameOf(to) : name);
        auto& b = o.AddComponent<SM::Branch>();
        o.AddComponent<SM::ConditionSet>();
        b._NextState = to;
        from._Branches.emplace_back(&b);
        return b;
    }
    SM::Branch& AddTerminal(SM::State& from, const std::string& name = "") {
        auto& b = AddBranch(from, nullptr, name.empty() ? from.gameObject().name() + "->end" : name);
        b._IsTerminal = true;
        return b;
    }
    template <typename C>
    static C& Add(SM::Branch& branch) {
        return branch.gameObject().AddComponent<C>();
    }
    static SM::ConditionSet& SetOf(SM::Branch& branch) { return *branch.gameObject().GetComponent<SM::ConditionSet>(); }

    // Closes the build bracket: Awake and OnEnable run now, Start next frame.
    void Done() {
        if (open_) runtime_.EndBuild();
        open_ = false;
    }

    Engine::GameObject* root = nullptr;
    SM::StateMachine* machine = nullptr;

private:
    Engine::Runtime& runtime_;
    bool open_ = false;
};

// Counts the raisings of a machine's events while it lives.
struct EventCounter {
    int initialized = 0, started = 0, stopped = 0;
    explicit EventCounter(SM::StateMachine& m) : machine(&m) {
        tokens[0] = m.initialized.Subscribe([this] { ++initialized; });
        tokens[1] = m.started.Subscribe([this] { ++started; });
        tokens[2] = m.stopped.Subscribe([this] { ++stopped; });
    }
    ~EventCounter() {
        if (auto* m = machine.Get()) {
            m->initialized.Unsubscribe(tokens[0]);
            m->started.Unsubscribe(tokens[1]);
            m->stopped.Unsubscribe(tokens[2]);
        }
    }
    EventCounter(const EventCounter&) = delete;
    EventCounter& operator=(const EventCounter&) = delete;
    Engine::Ref<SM::StateMachine> machine;
    int tokens[3] = {};
};

inline Engine::PlayerConfig Frames(double seconds) {
    Engine::PlayerConfig c;
    c.frameSeconds = seconds;
    return c;
}

}  // namespace MachineKit
