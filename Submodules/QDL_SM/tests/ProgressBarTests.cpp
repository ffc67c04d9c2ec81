// The star progress bar: its label, fill and star for the turns done, from a resumed level's
// start to the level's end, a single-turn level, and the steps down.
#include <gtest/gtest.h>

#include "Submodules/QDL_SM/ProgressBar.h"
#include "engine/backend/HeadlessPlayer.h"
#include "engine/ui/Build.h"

namespace Quendle::SoundManipulation {
namespace {

using namespace Engine;

struct Bar {
    HeadlessPlayer player;
    GameObject& canvas = GameObject::Create("Canvas");
    ProgressBarContainer* container = nullptr;
    ProgressBar* bar = nullptr;
    Bar() {
        Ui::AddCanvas(canvas);
        auto& holder = Ui::AddRect(canvas, "ProgressBarContainer");
        container = &holder.AddComponent<ProgressBarContainer>();
        auto& barObject = Ui::AddRect(holder, "ProgressBar");
        bar = &barObject.AddComponent<ProgressBar>();
        bar->_ProgressBarStart = Ui::AddImage(barObject, "ProgressBarStart").gameObject();
        bar->_ProgressBarFull = Ui::AddImage(barObject, "ProgressBarFull").gameObject();
        bar->_EmptyStar = Ui::AddImage(barObject, "EmptyStar").gameObject();
        bar->_FullStar = Ui::AddImage(barObject, "FullStar").gameObject();
        bar->_Text = Ui::AddText(barObject, "Text", "").gameObject();
        container->progressBar = *bar;
    }
    std::string Label() const { return bar->_Text->GetComponent<Ui::Text>()->text(); }
    float Fill() const { return bar->_ProgressBarFull->transform().localScale().x; }
    bool Shown(const Ref<GameObject>& part) const { return part->activeSelf(); }
};

TEST(SmProgressBar, ShowsTheTurnsDoneOfTheLevelsTurns) {
    struct Case {
        int words, done, more;  // the chain's words, turns done at the start, correct turns after
        const char* label;
        bool capAndFill;
        float fill;
        bool fullStar;
    };
    const Case cases[] = {
        {5, 0, 0, "0 of 4", false, 0, false},
        {5, 3, 0, "3 of 4", true, 2.0f / 3, false},  // a level resumed after three turns
        {5, 1, 0, "1 of 4", true, 0, false},
        {5, 3, 1, "4 of 4", true, 1, true},
        {5, 3, 5, "4 of 4", true, 1, true},  // never past the level's turns
        {6, 9, 0, "5 of 5", true, 1, true},
        {2, 0, 0, "0 of 1", false, 0, false},  // a single turn: no steps between empty and full
        {2, 0, 1, "1 of 1", true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.words << " words, " << c.done << " done, " << c.more << " more");
        Bar b;
        b.container->initialize(c.words, c.done);
        for (int i = 0; i < c.more; ++i) b.container->wordComplete();
        EXPECT_EQ(b.Label(), c.label);
        EXPECT_EQ(b.Shown(b.bar->_ProgressBarStart), c.capAndFill);
        EXPECT_EQ(b.Shown(b.bar->_ProgressBarFull), c.capAndFill);
        if (c.capAndFill) {
            EXPECT_FLOAT_EQ(b.Fill(), c.fill);
        }
        EXPECT_EQ(b.Shown(b.bar->_FullStar), c.fullStar);
        EXPECT_EQ(b.Shown(b.bar->_EmptyStar), !c.fullStar);
    }
}

TEST(SmProgressBar, StepsDownStopAtNothingDone) {
    Bar b;
    b.container->initialize(5, 2);
    b.bar->decrement(5);
    EXPECT_EQ(b.Label(), "0 of 4");
    EXPECT_FALSE(b.Shown(b.bar->_ProgressBarFull));
}

}  // namespace
}  // namespace Quendle::SoundManipulation
