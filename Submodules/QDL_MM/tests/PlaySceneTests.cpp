// The Mega Match scene played by pointer on virtual time: right and wrong answers in both
// activities, the progress bar, a resumed level, the last question's save and the way to the
// reward scene, a whole level from the hub's game menu to the reward scene, and content that
// is missing or cannot be played.
#include <utility>

#include <gtest/gtest.h>

#include "Submodules/QDL_MM/tests/MmSceneFixture.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/tests/FromTheGameMenu.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Raycast.h"

namespace MmTest {
namespace {

// Adds nothing to MmScene. It names the suite, and it is the base that FromTheGameMenu wraps for
// the whole-level test below.
class MmPlay : public MmScene {};

std::string ScoreFile(int stage, int level, const std::string& sound = "") {
    return ScoreFileName(stage, level, sound);
}

// Both activities run on the same player, one after the other, so uploads and reactions are
// compared with counts taken at the start of each case. The instruction needs no such baseline,
// because each activity is checked against a clip key of its own.
TEST_F(MmPlay, ARightAndAWrongAnswerInEitherActivity) {
    struct Case {
        const char* name;
        int activity, level;
    };
    const Case cases[] = {{"words: a picture and its word", 1, 1}, {"sentences: a sentence and its picture", 2, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t uploadsBefore = Uploads().size();
        const std::size_t reactionsBefore = Played("mistake/zov_reaction_mistake_").size();
        ASSERT_TRUE(Open(1, c.activity, c.level));

        // The document's first question is on screen with its answers in order.
        const auto set = Set();
        ASSERT_GE(set.size(), 2u);
        // A copy, because Shown() refers to the controller's current question, which changes under
        // the test once the right answer is in.
        const JSONQuestion first = Shown();
        EXPECT_EQ(first.question, set[0].question);
        if (c.activity == 1) {
            EXPECT_TRUE(input_.IsShown("QuestionImage"));
            EXPECT_FALSE(input_.IsShown("QuestionText"));
            EXPECT_EQ(SpriteOf("QuestionImage"), first.image);
        } else {
            EXPECT_TRUE(input_.IsShown("QuestionText"));
            EXPECT_FALSE(input_.IsShown("QuestionImage"));
            EXPECT_EQ(input_.Text("QuestionText"), first.question_text);
        }
        for (std::size_t i = 0; i < first.answers.size(); ++i) {
            const int slot = static_cast<int>(i) + 1;
            // Picture answers are compared by sprite key and word answers by label, both against
            // the same document field, so the slots must follow the document's order.
            const std::string shown = ImageAnswers() ? SpriteOf(Part(slot)) : input_.Text(Part(slot));
            EXPECT_EQ(shown, first.answers[i].value);
        }
        EXPECT_EQ(ProgressLabel(), Engine::Format("0 of {0}", static_cast<int>(set.size())));
        const auto spoken = Played(c.activity == 1 ? kSelectTheCorrectAnswer : kReadTheSentence);
        EXPECT_EQ(spoken.size(), 1u);

        // A wrong answer: counted, shaken at once, a reaction; the answers off (and faded)
        // while it is said and back as soon as it ends.
        Player().RunFor(0.2);
        ASSERT_TRUE(Tap(WrongSlot()));
        EXPECT_FALSE(AnswersOpen());
        EXPECT_EQ(AnswerPart(WrongSlot())->shakes(), 1);
        EXPECT_LT(LayoutAlpha(), 0.5f) << "the answers look off";
        EXPECT_EQ(Controller().scoringScript()->mistakesMade, 1);
        // The helper returns -1 for an absent key, so 1 shows both that the place is stored and
        // that a wrong answer does not move it on.
        EXPECT_EQ(StoredQuestion(1, c.level, c.activity), 1);
        Player().RunFrames(2);
        const auto reactions = Played("mistake/zov_reaction_mistake_");
        ASSERT_EQ(reactions.size(), reactionsBefore + 1);
        const double length = reactions.back().length;
        ASSERT_GT(length, 0);
        // Taken after the two frames that let the reaction start. At 10 ms a frame that is about
        // 0.02 s, within the 0.05 s allowed when the wait is compared with the clip's length.
        const double tapped = Engine::Time::unscaledTime();
        // Half the clip puts the next tap in the middle of the reaction, where the answers must
        // still be off.
        Player().RunFor(length * 0.5);
        EXPECT_FALSE(AnswersOpen());
        // A press on an answer meanwhile is felt (a nod) and counts nothing.
        ASSERT_TRUE(Tap(RightSlot()));
        // This is the right answer's slot, so if the tap had counted, the stored question would
        // have gone from 1 to 2.
        EXPECT_EQ(AnswerPart(RightSlot())->nods(), 1);
        EXPECT_EQ(StoredQuestion(1, c.level, c.activity), 1);
        ASSERT_TRUE(Player().RunUntil([this] { return AnswersOpen(); }, 5));
        EXPECT_NEAR(Engine::Time::unscaledTime() - tapped, length, 0.05);
        EXPECT_FLOAT_EQ(LayoutAlpha(), 1.0f);

        // The right answer: stored, saved, uploaded, counted on the bar; then the next question.
        // Tapping on while it comes counts nothing more.
        Player().RunFor(0.3);
        // The slot is fixed before the tap. RightSlot() reads the question on screen, and calling
        // it again in the loop could name a slot of the next question.
        const int right = RightSlot();
        ASSERT_TRUE(Tap(right));
        // Keeps pressing for as long as the first question is still up and closed. It stops as
        // soon as the question changes, so no press is aimed at the second one.
        while (Shown().question == first.question && !AnswersOpen()) {
            ASSERT_TRUE(Tap(right));
            // The sentence activity does not show QuestionImage, so there a click that finds
            // nothing is accepted. In the word activity it has to land.
            ASSERT_TRUE(input_.Click("QuestionImage") || c.activity == 2);
        }
        ASSERT_TRUE(Player().RunUntil([this] { return AnswersOpen(); }, 5));
        // It sounded the right answer's jingle, beside Zov's voice.
        auto* feedback = Engine::GameObject::Find("FeedbackAudio");
        ASSERT_NE(feedback, nullptr);
        auto* jingle = feedback->GetComponent<Engine::Media::AudioSource>();
        ASSERT_TRUE(jingle && jingle->clip());
        EXPECT_EQ(jingle->clip()->key, Quendle::MegaMatch::kRightAnswerJingle);
        // The stored number is the question to show next, so one right answer to question 1 leaves
        // 2.
        EXPECT_EQ(StoredQuestion(1, c.level, c.activity), 2);
        EXPECT_EQ(Shown().question, set[1].question);
        EXPECT_EQ(ProgressLabel(), Engine::Format("1 of {0}", static_cast<int>(set.size())));
        auto record = Engine::Json::FromJson<LevelScore>(Slurp(Data() / "amy" / ScoreFile(1, c.level)));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->activity, c.activity);
        ASSERT_EQ(record->questions.size(), 1u);
        EXPECT_EQ(record->questions[0].question_num, 1);
        EXPECT_EQ(record->questions[0].mistakes_made, 1);
        // One mistake brings the question's score to 1. The whole-level test below expects 2 for a
        // question answered without a mistake.
        EXPECT_EQ(record->questions[0].question_score, 1);
        // The answer time leaves out the instruction and the reaction: 0.2 s before the wrong
        // answer and 0.3 s after the answers came back.
        auto seconds = Engine::ParseReal(record->questions[0].time_to_answer.substr(6));
        ASSERT_TRUE(seconds) << record->questions[0].time_to_answer;
        // 0.2 + 0.3 = 0.5 s. The margin of 0.05 s is five frames of 10 ms, far less than a counted
        // reaction would be expected to add.
        EXPECT_NEAR(*seconds, 0.5, 0.05);
        ASSERT_EQ(Uploads().size(), uploadsBefore + 1);
        EXPECT_EQ(Field(Uploads().back(), "game"), "game_mm");
        // An upload before the end of the level carries a score of 0. The stars come with the last
        // question's upload.
        EXPECT_EQ(Field(Uploads().back(), "game_score"), "0");
        // The uploaded details must equal the score file character for character, so the file has
        // to be in its final form when the upload is built.
        EXPECT_EQ(Field(Uploads().back(), "details"), Slurp(Data() / "amy" / ScoreFile(1, c.level)));
    }
}

// A child who keeps pressing Repeat or the question's picture: each press while its clip is
// still to be heard adds nothing (the button looks off meanwhile), so the answers are off only
// while something is said and take a tap soon after the pressing stops.
TEST_F(MmPlay, RepeatAndTheWordPressedOverAndOverPlayOnceAtATime) {
    struct Case {
        const char* what;
        const char* button;
        const char* clip;  // the clips it plays start so
    };
    const Case cases[] = {{"Repeat", "RepeatButton", kSelectTheCorrectAnswer}, {"the question's picture", "QuestionImage", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Open(1, 1, 1));
        // An empty clip in the table means the word's own audio, which can be read only after Open
        // has put a question on screen.
        const std::string clip = *c.clip ? std::string(c.clip) : Shown().audio;
        const std::size_t before = Played(clip).size();
        const double start = Engine::Time::unscaledTime();
        int took = 0;
        for (int i = 0; i < 40; ++i) {
            // 40 presses with 0.25 s after each make 10 s of pressing, which is the 10 in the
            // bounds below.
            if (input_.Click(c.button)) ++took;
            Player().RunFor(0.25);
        }
        EXPECT_EQ(took, 40) << "each press reached the button";
        const auto plays = Played(clip);
        ASSERT_GT(plays.size(), before);
        const double length = plays.back().length;
        // Clips played back to back fit 10 / length times, plus one begun near the end. A clip of
        // 2 s could therefore be heard at most 10 / 2 + 1 = 6 times, although the button was
        // pressed 40 times.
        EXPECT_LE(static_cast<double>(plays.size() - before), 10 / length + 1) << "one playback at a time";
        // Played one after another, never two at once.
        for (std::size_t i = before + 1; i < plays.size(); ++i) EXPECT_GE(plays[i].at - plays[i - 1].at, length - 1e-6);
        // The last press may have started a clip just now, so the wait allows for one full clip
        // and half a second more.
        ASSERT_TRUE(Player().RunUntil([this] { return AnswersOpen(); }, length + 0.5)) << "the answers come back";
        EXPECT_LT(Engine::Time::unscaledTime() - start, 10 + length + 0.5);
        if (std::string(c.button) == "RepeatButton") {
            // While the instruction is said, Repeat looks off.
            ASSERT_TRUE(input_.Click("RepeatButton"));
            Player().RunFrames(2);
            // The pointer is used again after the wait. That holds because the scene stays open in
            // between.
            auto* repeat = Engine::GameObject::Find("RepeatButton")->GetComponent<Engine::Ui::Button>();
            EXPECT_FALSE(repeat->IsInteractable());
            ASSERT_TRUE(Player().RunUntil([this] { return AnswersOpen(); }, length + 0.5));
            EXPECT_TRUE(repeat->IsInteractable());
        }
    }
}

TEST_F(MmPlay, TheProgressBarFillsAcrossTwoQuestions) {
    ASSERT_TRUE(Open(1, 1, 1));
    const int total = static_cast<int>(Set().size());
    // At least three questions are needed so that the second right answer is not the last. With
    // two, the bar would be full and the star checks at the end would fail.
    ASSERT_GE(total, 3);
    EXPECT_FALSE(input_.IsShown("ProgressBarStart"));
    EXPECT_FALSE(input_.IsShown("ProgressBarFull"));

    ASSERT_TRUE(AnswerRight());
    EXPECT_EQ(ProgressLabel(), Engine::Format("1 of {0}", total));
    EXPECT_TRUE(input_.IsShown("ProgressBarStart"));
    EXPECT_TRUE(input_.IsShown("ProgressBarFull"));
    // The fill counts the steps after the first question: (1 - 1) / (total - 1) = 0. The piece is
    // shown, but has no width yet.
    EXPECT_FLOAT_EQ(Engine::GameObject::Find("ProgressBarFull")->transform().localScale().x, 0);

    ASSERT_TRUE(AnswerRight());
    EXPECT_EQ(ProgressLabel(), Engine::Format("2 of {0}", total));
    // Two done give (2 - 1) / (total - 1). In a set of five that is 0.25, and the fifth answer
    // would bring it to 4 / 4 = 1.
    EXPECT_FLOAT_EQ(Engine::GameObject::Find("ProgressBarFull")->transform().localScale().x,
                    1.0f / static_cast<float>(total - 1));
    EXPECT_TRUE(input_.IsShown("EmptyStar"));
    EXPECT_FALSE(input_.IsShown("FullStar"));
}

TEST_F(MmPlay, AResumedLevelStartsAtItsStoredQuestion) {
    // Left after two right answers: the third question shows first and the bar counts two done.
    Prefs().SetInt("amy.stage1.level1.act1.question", 3);
    ASSERT_TRUE(Open(1, 1, 1));
    const auto set = Set();
    ASSERT_GE(set.size(), 3u);
    EXPECT_EQ(Shown().question, set[2].question);
    // Stored question 3 means that two are done. The label is worked out from the document's
    // number for the third entry, so 3 - 1 gives "2 of" the set's size.
    EXPECT_EQ(ProgressLabel(), Engine::Format("{0} of {1}", set[2].question - 1, static_cast<int>(set.size())));
    ASSERT_TRUE(AnswerRight());
    auto record = Engine::Json::FromJson<LevelScore>(Slurp(Data() / "amy" / ScoreFile(1, 1)));
    ASSERT_TRUE(record);
    // The two earlier answers exist only as the stored number and were never played here, so the
    // file holds just the answer given in this run, under its own number 3.
    ASSERT_EQ(record->questions.size(), 1u);
    EXPECT_EQ(record->questions[0].question_num, 3);
    EXPECT_EQ(StoredQuestion(1, 1, 1), 4);
}

TEST_F(MmPlay, AStoredQuestionPastAShorterSetStartsItAgain) {
    // 40 has to lie beyond the end of the set, otherwise this would be an ordinary resume.
    Prefs().SetInt("amy.stage1.level1.act1.question", 40);
    ASSERT_TRUE(Open(1, 1, 1));
    EXPECT_EQ(Shown().question, Set()[0].question);
    // The stored number itself is put back to 1, not just the question on screen, so the next
    // visit does not meet the 40 again.
    EXPECT_EQ(StoredQuestion(1, 1, 1), 1);
    EXPECT_EQ(ProgressLabel(), Engine::Format("0 of {0}", static_cast<int>(Set().size())));
    // Six seconds is longer than the five from a level's end to the reward scene, so a level
    // wrongly taken as finished would have left this scene by now.
    Player().RunFor(6);  // no end of the level: no celebration, no reward scene
    EXPECT_EQ(ActiveScene(), "MMMainScene");
    EXPECT_FALSE(Prefs().HasKey("amy.PlayedS1L1MM_1"));
    EXPECT_TRUE(AnswersOpen());
}

TEST_F(MmPlay, TheLastQuestionSavesMarksTheLevelAndLeavesForTheRewardScene) {
    struct Case {
        const char* name;
        int stage, activity, level;
        const char* sound;
        // The preference that marks the level as played. It is spelled out here instead of built
        // by a helper, so a change of the key's form shows up. With a sound, "S" and the sound
        // follow the level: level 1 with "sh" gives L1Ssh.
        const char* played;
    };
    const Case cases[] = {
        {"pictures in stage 1", 1, 1, 1, "", "amy.PlayedS1L1MM_1"},
        {"sentences in stage 1", 1, 2, 5, "", "amy.PlayedS1L5MM_2"},
        {"stage 2, the set of the chosen sound", 2, 1, 1, "sh", "amy.PlayedS2L1SshMM_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the scene counts run on across cases, and the count of one RewardScene below
        // holds only if each case starts from nothing.
        log_.Clear();
        openings_.Clear();
        const std::size_t uploadsBefore = Uploads().size();
        // Resumed at the set's last question.
        LoadLevel(c.stage, c.activity, c.level, c.sound);
        // Relies on LoadLevel just before it, which read this stage's and activity's document into
        // JSONReader.
        auto level = JSONReader::GetQuestionSet(c.stage, c.activity, c.level, c.sound);
        ASSERT_TRUE(level) << level.Error();
        const int total = static_cast<int>(level->questions.size());
        // The size of the set serves as the number of its last question, which works while a set
        // is numbered from 1 without gaps. The check after Open confirms that the last question
        // did come up.
        Prefs().SetInt(QuestionKey("amy", c.stage, c.level, c.sound, c.activity), total);
        ASSERT_TRUE(Open(c.stage, c.activity, c.level, c.sound));
        ASSERT_EQ(Shown().question, Set().back().question);

        ASSERT_TRUE(Tap(RightSlot()));
        ASSERT_TRUE(Player().RunUntil([] { return Controller().LevelEnded(); }, 5));
        // The start of the five seconds measured at the end of the case. The frames run in between
        // for the celebration checks are part of them.
        const double ended = Engine::Time::unscaledTime();
        EXPECT_EQ(ProgressLabel(), Engine::Format("{0} of {0}", total));
        EXPECT_TRUE(input_.IsShown("FullStar"));
        // Finishing stores 1 and not total + 1, so another visit begins the set again.
        EXPECT_EQ(StoredQuestion(c.stage, c.level, c.activity, c.sound), 1);
        EXPECT_EQ(Prefs().GetInt(c.played, 0), 1);
        const std::string file = Slurp(Data() / "amy" / ScoreFile(c.stage, c.level, c.sound));
        auto record = Engine::Json::FromJson<LevelScore>(file);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->questions.size(), 1u);
        // The percentage covers the recorded questions. Here that is one answer without a mistake,
        // which gives 1.0 and the score of 4 expected below.
        EXPECT_DOUBLE_EQ(record->game_percent, 1.0);
        ASSERT_EQ(Uploads().size(), uploadsBefore + 1);
        EXPECT_EQ(Field(Uploads().back(), "game_score"), "4");
        EXPECT_EQ(Field(Uploads().back(), "details"), file);
        EXPECT_EQ(Hub::GlobalData::Instance().MMLevelScore, 4);

        // The celebration plays beside the question just answered, which takes no more answers:
        // its praise lies clear of the question, and the question is drawn above it.
        Player().RunFor(0.5);
        Engine::GameObject* celebration = nullptr;
        // Celebrations are root objects named after their stage. The underscore belongs to the
        // prefix, so the stage number has to match as a whole.
        for (auto* root : Engine::SceneManager::GetActiveScene()->GetRootGameObjects())
            if (root->name().rfind(Engine::Format("Stage{0}_", c.stage), 0) == 0) celebration = root;
        ASSERT_NE(celebration, nullptr);
        EXPECT_EQ(Shown().question, Set().back().question);
        // An empty question text means the question is a picture, so this picks the object that is
        // really on screen for the case.
        const auto* question = Engine::GameObject::Find(Shown().question_text.empty() ? "QuestionImage" : "QuestionText");
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(input_.IsShown(question->name()));
        const auto* praise = celebration->transform().Find("Canvas/Praise");
        ASSERT_NE(praise, nullptr);
        const auto q = Engine::Ui::WorldRect(question->transform()), p = Engine::Ui::WorldRect(*praise);
        // Two rectangles are apart when one ends before the other begins on at least one axis. The
        // comparisons are strict, so edges that just touch count as covering.
        EXPECT_TRUE(p.xMax < q.xMin || q.xMax < p.xMin || p.yMax < q.yMin || q.yMax < p.yMin)
            << "the praise at y " << p.yMin << ".." << p.yMax << " covers the question at y " << q.yMin << ".." << q.yMax;
        const auto& over = celebration->GetComponentInChildren<Engine::Ui::Canvas>()->SortingCanvas();
        const auto& under = Engine::Ui::CanvasOf(*question)->SortingCanvas();
        // Pairs compare by their first member and then by the second: the sorting layer decides,
        // and the order within it matters only when the layers are equal.
        EXPECT_GT(std::make_pair(Engine::Ui::SortingLayers::IndexOf(under.sortingLayerName), under.sortingOrder),
                  std::make_pair(Engine::Ui::SortingLayers::IndexOf(over.sortingLayerName), over.sortingOrder));
        EXPECT_FALSE(AnswersOpen());
        // The results of the clicks are ignored on purpose. What matters is that the file, the
        // uploads and the stored question are the same afterwards.
        for (std::size_t slot = 1; slot <= Shown().answers.size(); ++slot) input_.Click(Part(static_cast<int>(slot)));
        Player().RunFor(1);
        EXPECT_EQ(Slurp(Data() / "amy" / ScoreFile(c.stage, c.level, c.sound)), file);
        EXPECT_EQ(Uploads().size(), uploadsBefore + 1);
        EXPECT_EQ(StoredQuestion(c.stage, c.level, c.activity, c.sound), 1);
        EXPECT_EQ(openings_("RewardScene"), 0);

        ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 10));
        // Measured from the level's end, so the 1.5 s already run above are included. The taps in
        // between must neither shorten nor lengthen the five seconds.
        EXPECT_NEAR(Engine::Time::unscaledTime() - ended, 5, 0.1);
        EXPECT_EQ(openings_("RewardScene"), 1);
    }
}

// On stage 2 a learner plays the set of her chosen sound; a sound between the level's first and
// last is played from its own first question to its last, and that ends the level for it.
TEST_F(MmPlay, OnStageTwoASoundBetweenOthersRunsFromItsFirstQuestionToTheRewardScene) {
    SignIn(2, 2, 1, "ch");
    ASSERT_TRUE(Open(2, 1, 1, "ch"));
    // Asked after Open, when the scene has loaded the stage's document. The reference to its
    // questions below stays valid because level lives until the end of the test.
    auto level = JSONReader::GetQuestionSet(2, 1, 1, "ch");
    ASSERT_TRUE(level) << level.Error();
    const auto& set = level->questions;
    ASSERT_GE(set.size(), 2u);
    EXPECT_EQ(Shown().question, set.front().question);
    EXPECT_EQ(Shown().question_text, set.front().question_text);
    for (std::size_t i = 0; i < set.size(); ++i) {
        // Checked before each answer, so a set that skips ahead or runs on into another sound's
        // questions fails at the exact step.
        ASSERT_EQ(Shown().question, set[i].question) << i;
        ASSERT_TRUE(AnswerRight()) << i;
    }
    // AnswerRight also returns when the level ends, so this tells the end apart from one more
    // question opening.
    ASSERT_TRUE(Controller().LevelEnded());
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 10));
    EXPECT_EQ(openings_("RewardScene"), 1);
    EXPECT_EQ(Prefs().GetInt("amy.PlayedS2L1SchMM_1", 0), 1);
    EXPECT_EQ(StoredQuestion(2, 1, 1, "ch"), 1) << "the sound's next visit starts its set again";
    // The marks and the resume places are kept per sound. Finishing "ch" must leave no key at all
    // for the others, not even one holding a starting value.
    for (const char* other : {"sh", "th"}) {
        EXPECT_FALSE(Prefs().HasKey(Engine::Format("amy.PlayedS2L1S{0}MM_1", other))) << other;
        EXPECT_FALSE(Prefs().HasKey(QuestionKey("amy", 2, 1, other, 1))) << other;
    }
    auto record = Engine::Json::FromJson<LevelScore>(Slurp(Data() / "amy" / ScoreFile(2, 1, "ch")));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->questions.size(), set.size());
    EXPECT_EQ(Field(Uploads().back(), "game_score"), "4");
}

TEST_F(MmPlay, HomePressedAfterTheLastRightAnswerLosesNothingOfTheLevel) {
    struct Case {
        const char* name;
        double after;  // seconds from the last right answer to the press of Home
    };
    const Case cases[] = {{"in the half second before the celebration", 0.1}, {"during the celebration", 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openings_.Clear();
        // The played mark, the score folder and the hub's values outlive a case. Without clearing
        // them the second case could pass on what the first left behind.
        Prefs().DeleteKey("amy.PlayedS1L1MM_1");
        fs::remove_all(Data() / "amy");
        SignIn(1, 1, 1);
        // Set to something other than the expected "MM", and the score below to 0 instead of 4, so
        // that the later checks can pass only if this run wrote them.
        Hub::GlobalData::Instance().LastPlayedGame = "WB";
        Hub::GlobalData::Instance().MMLevelScore = 0;
        const std::size_t uploadsBefore = Uploads().size();
        LoadLevel(1, 1, 1);
        auto level = JSONReader::GetQuestionSet(1, 1, 1, "");
        ASSERT_TRUE(level) << level.Error();
        Prefs().SetInt(QuestionKey("amy", 1, 1, "", 1), static_cast<int>(level->questions.size()));
        ASSERT_TRUE(Open(1, 1, 1));

        ASSERT_TRUE(Tap(RightSlot()));
        Player().RunFor(c.after);
        // What a program ended now leaves behind: the level's end, and the set's start as the
        // place to resume from.
        EXPECT_EQ(StoredQuestion(1, 1, 1), 1) << "the resume place is stored with the level's end";
        EXPECT_EQ(Prefs().GetInt("amy.PlayedS1L1MM_1", 0), 1);
        // The click has to reach the button, so the check that the scene stays open is about a
        // real press and not about one that missed.
        ASSERT_TRUE(input_.Click("HomeButton"));
        Player().RunFrames(3);
        EXPECT_EQ(ActiveScene(), "MMMainScene") << "Home is held off until the reward scene";
        EXPECT_EQ(Prefs().GetInt("amy.PlayedS1L1MM_1", 0), 1);
        EXPECT_EQ(Hub::GlobalData::Instance().LastPlayedGame, "MM");
        EXPECT_EQ(Hub::GlobalData::Instance().MMLevelScore, 4);
        EXPECT_EQ(TheUser().GameScoreData->levels[0].scores[3], 4) << "the words activity's cell";
        const std::string file = Slurp(Data() / "amy" / ScoreFile(1, 1));
        auto record = Engine::Json::FromJson<LevelScore>(file);
        ASSERT_TRUE(record) << file;
        EXPECT_DOUBLE_EQ(record->game_percent, 1.0);
        ASSERT_EQ(Uploads().size(), uploadsBefore + 1);
        EXPECT_EQ(Field(Uploads().back(), "game_score"), "4");

        ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "RewardScene"; }, 10));
        // Still 0 after the reward scene has opened, so the press of Home was dropped and not kept
        // for later.
        EXPECT_EQ(openings_("GameSelectStage1"), 0);
        EXPECT_EQ(openings_("RewardScene"), 1);
        EXPECT_EQ(StoredQuestion(1, 1, 1), 1) << "the next visit starts the set again";
    }
}

TEST_F(MmPlay, HomePressedRightAfterARightAnswerKeepsItAndTheLevelGoesOnFromTheNext) {
    ASSERT_TRUE(Open(1, 1, 1));
    // Set() returns a reference into the controller, and the test leaves and reopens the scene.
    // The copy keeps the questions for the comparison in the last line.
    const auto set = Set();
    ASSERT_GE(set.size(), 3u);
    ASSERT_TRUE(Tap(RightSlot()));
    // A tenth of a second after the tap, Home comes close behind the answer. The answer must
    // already be saved, as the record below shows.
    Player().RunFor(0.1);
    ASSERT_TRUE(input_.Click("HomeButton"));
    ASSERT_TRUE(Player().RunUntil([] { return ActiveScene() == "GameSelectStage1"; }, 1));
    auto record = Engine::Json::FromJson<LevelScore>(Slurp(Data() / "amy" / ScoreFile(1, 1)));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->questions.size(), 1u);
    EXPECT_EQ(record->questions[0].question_num, 1);
    ASSERT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(Field(Uploads().back(), "game_score"), "0");
    EXPECT_FALSE(Prefs().HasKey("amy.PlayedS1L1MM_1"));

    ASSERT_TRUE(Open(1, 1, 1));
    // The second visit opens on the second question, which ties the stored place to the saved
    // record: the answer is neither lost nor asked again.
    EXPECT_EQ(Shown().question, set[1].question);
}

// As a stage-1 learner plays it: signed in against the back-end, the words activity of level 1
// chosen on its game menu, through the loading screen; the whole level with one wrong answer, to
// the reward scene; what the score file and the back-end's uploads hold; a sticker picked, and
// the menu back with the activity's stars.
class MmFromTheMenu : public QuendleTest::FromTheGameMenu<MmPlay> {};

TEST_F(MmFromTheMenu, AWholeLevelFromTheGameMenuToTheRewardScene) {
    const auto& ann = Quendle::Backend::TestAccounts::Ann;
    // A fatal check inside a helper ends only that helper. The macro also stops the test, which
    // would otherwise go on in the wrong scene.
    ASSERT_NO_FATAL_FAILURE(SignInAndOpenGameMenu(ann, 1));
    ASSERT_NO_FATAL_FAILURE(LaunchGame("MegaMatchWordsButton", "MMMainScene"));
    EXPECT_EQ(openings_("LoadingAssetScene"), 1);
    EXPECT_EQ(Prefs().GetInt("MegaMatchActivity"), 1);
    ASSERT_TRUE(Player().RunUntil([this] { return AnswersOpen() && Answering(); }, 10));
    // The questions, and the instruction below, are copied now because they are compared after the
    // reward scene has replaced the one that holds the controller.
    const auto set = Set();
    const std::string instruction = Controller().currentLevel.instruction;
    // The one mistake of the level is made on the first question as soon as its time starts. This
    // is why entry 0 is the exception in the checks below.
    ASSERT_TRUE(Tap(WrongSlot()));
    // The guide's reaction is heard; the answers come back at its end.
    ASSERT_TRUE(Player().RunUntil([this] { return AnswersOpen() && Answering(); }, 10));
    for (const auto& question : set) {
        SCOPED_TRACE(question.question);
        ASSERT_EQ(Shown().question, question.question);
        Player().RunFor(1);  // a second to think
        ASSERT_TRUE(AnswerRight());
    }
    ASSERT_TRUE(RunUntilScene("RewardScene", 10));
    EXPECT_EQ(openings_("RewardScene"), 1);

    const std::string file = Slurp(Data() / ann.login / "MegaMatchScore_1.1.json");
    auto record = Engine::Json::FromJson<LevelScore>(file);
    ASSERT_TRUE(record) << file;
    EXPECT_EQ(record->stage, 1);
    EXPECT_EQ(record->level, 1);
    EXPECT_EQ(record->activity, 1);
    // The category is worked out again from the instruction that was shown, with Categorize, so
    // the test does not fix its wording.
    EXPECT_EQ(record->category, Categorize(instruction, 1, 1));
    ASSERT_EQ(record->questions.size(), set.size());
    for (std::size_t i = 0; i < set.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& entry = record->questions[i];
        EXPECT_EQ(entry.question_num, static_cast<int>(i) + 1);
        EXPECT_EQ(entry.mistakes_made, i == 0 ? 1 : 0);
        // A question is worth 2 without a mistake. The first one, with its single mistake, is
        // worth 1.
        EXPECT_EQ(entry.question_score, i == 0 ? 1 : 2);
        auto seconds = Engine::ParseReal(entry.time_to_answer.substr(6));
        ASSERT_TRUE(seconds) << entry.time_to_answer;
        // This holds for the first question as well: its wrong answer came at about 0 s, the
        // reaction is left out, and the second of thinking is what remains.
        EXPECT_NEAR(*seconds, 1.0, 0.05);
    }
    // The percentage is recomputed from the file's own entries, so the stored value must agree
    // with the questions beside it. The expected stars then follow from it and the document's
    // thresholds.
    EXPECT_DOUBLE_EQ(record->game_percent, GamePercent(record->questions));
    const int stars = StarsFor(record->game_percent, JSONReader::ScoreThresholds());

    // What the back-end received: one upload per right answer, the last with the stars and the
    // record as the file holds it; the level's score from the reward scene.
    const auto uploads = Answered("gameScore", set.size());
    ASSERT_EQ(uploads.size(), set.size());
    // Written as i + 1 < size because the size is unsigned, and size - 1 would wrap round to a
    // huge number for an empty list. The last upload is left out since it carries the stars.
    for (std::size_t i = 0; i + 1 < uploads.size(); ++i) EXPECT_EQ(uploads[i].Form("game_score"), "0");
    EXPECT_EQ(uploads.back().Form("game"), "game_mm");
    EXPECT_EQ(uploads.back().Form("game_score"), std::to_string(stars));
    EXPECT_EQ(uploads.back().Form("details"), file);
    EXPECT_EQ(BestOnTheBackEnd(ann, 1, 4), stars);
    EXPECT_EQ(Answered("score", 1).size(), 1u);

    EXPECT_EQ(Hub::GlobalData::Instance().MMLevelScore, stars);
    EXPECT_EQ(Hub::GlobalData::Instance().LastPlayedGame, "MM");
    EXPECT_EQ(Prefs().GetInt("ann.PlayedS1L1MM_1", 0), 1);
    EXPECT_EQ(Prefs().GetInt(QuestionKey(ann.login, 1, 1, "", 1), -1), 1);

    ASSERT_NO_FATAL_FAILURE(PickAStickerAndReturn(1));
    EXPECT_EQ(MarksShown("MegaWords"), stars);
    // The other games' marks must stay at zero, so the stars went to this activity alone.
    EXPECT_EQ(MarksShown("wb") + MarksShown("ss") + MarksShown("swap"), 0);
    EXPECT_EQ(Answered("sticker", 1).size(), 1u);
}

// Levels from a content folder of the test's own.
class MmOwnContent : public MmScene {
protected:
    // Points the asset store at a folder inside the test's temporary one, so only what a test
    // writes there can be found. Anything else is reported as missing, which these tests rely on.
    MmOwnContent() { Engine::Assets::Store::Instance().SetContentRoot(Temp() / "content"); }
    void Write(const std::string& key, const std::string& text) {
        const fs::path path = Temp() / "content" / key;
        // Keys carry folders of their own, so the folders are made before the file is written.
        fs::create_directories(path.parent_path());
        Spit(path, text);
    }
    void WriteDocument(int stage, int activity, const std::string& levels) {
        // Callers pass just the JSON array of levels. The stage, the activity and three fixed
        // score thresholds are put around it, and the text goes in as it is, so the array has to
        // be valid JSON.
        Write(DocumentKey("Submodules/QDL_MM/", stage, activity),
              R"({"stage": )" + std::to_string(stage) + R"(, "activity": )" + std::to_string(activity) +
                  R"(, "score_thresholds": [{"threshold": 0.5}, {"threshold": 0.7}, {"threshold": 0.9}], "levels": )" +
                  levels + "}");
    }
};

TEST_F(MmOwnContent, AQuestionWithoutItsPictureOrClipIsStillAsked) {
    WriteDocument(1, 1, R"([{"level": 1, "answer_type": "text", "questions": [
        {"question": 1, "question_text": "", "image": "Assets/gone/cat.png", "audio": "Assets/gone/cat.wav",
         "answers": [{"value": "cot", "correct": false}, {"value": "cat", "correct": true}]},
        {"question": 2, "question_text": "", "image": "Assets/gone/pig.png", "audio": "Assets/gone/pig.wav",
         "answers": [{"value": "pig", "correct": true}, {"value": "peg", "correct": false}]}]}])");
    // The sentences sit at level 5 because stage 1 refuses them on a lower level, as the case
    // "sentences below level 5" in the next test shows.
    WriteDocument(1, 2, R"([{"level": 5, "answer_type": "image", "questions": [
        {"question": 1, "question_text": "The cat sat on the mat.",
         "answers": [{"value": "Assets/gone/cat_on_mat.png", "correct": true}, {"value": "Assets/gone/dog.png", "correct": false}]},
        {"question": 2, "question_text": "The dog is on the log.",
         "answers": [{"value": "Assets/gone/cat.png", "correct": false}, {"value": "Assets/gone/dog_on_log.png", "correct": true}]}]}])");

    // A picture question without its picture or its word's clip.
    ASSERT_TRUE(Open(1, 1, 1));
    EXPECT_TRUE(input_.IsShown("QuestionImage"));
    // The picture object is shown but carries no sprite, so it can still be pressed to hear the
    // word.
    EXPECT_EQ(SpriteOf("QuestionImage"), "");
    EXPECT_EQ(Logged("Missing picture asset: Assets/gone/cat.png"), 1);
    EXPECT_EQ(input_.Text(Part(2)), "cat");
    ASSERT_TRUE(input_.Click("QuestionImage"));
    // With no clip to wait for, the answers must be back within a second. A wait for the end of a
    // sound that never starts would hang the question here.
    ASSERT_TRUE(Player().RunUntil([this] { return AnswersOpen(); }, 1));
    EXPECT_EQ(Logged("Missing audio asset: Assets/gone/cat.wav"), 1);
    ASSERT_TRUE(AnswerRight());
    EXPECT_EQ(Shown().question, 2);
    // Still 1 after moving on to the second question, so the first question's picture was not
    // asked for again along the way.
    EXPECT_EQ(Logged("Missing picture asset: Assets/gone/cat.png"), 1);

    // A sentence whose answer pictures are missing.
    ASSERT_TRUE(Open(1, 2, 5));
    EXPECT_EQ(input_.Text("QuestionText"), "The cat sat on the mat.");
    EXPECT_EQ(Logged("Missing picture asset: Assets/gone/cat_on_mat.png"), 1);
    EXPECT_EQ(Logged("Missing picture asset: Assets/gone/dog.png"), 1);
    EXPECT_EQ(SpriteOf(Part(1)), "");
    ASSERT_TRUE(AnswerRight());
    EXPECT_EQ(Shown().question, 2);
    EXPECT_EQ(SpriteOf(Part(1)), "");  // not the last question's picture
}

TEST_F(MmOwnContent, ALevelThatCannotBePlayedGoesBackToTheGameMenu) {
    const std::string question = R"({"question": 1, "question_text": "", "image": "a.png", "audio": "a.wav",
        "answers": [{"value": "a", "correct": true}, {"value": "b", "correct": false}]})";
    // Three entries, of which the first is playable, the second has no questions field and the
    // third has an empty list. Asking for level 9 goes past all of them.
    WriteDocument(1, 1, R"([{"level": 1, "questions": [)" + question + R"(]}, {"level": 2}, {"level": 3, "questions": []}])");
    WriteDocument(1, 2, R"([{"level": 5, "questions": [)" + question + "]}]");
    WriteDocument(2, 1, R"([{"level": 1, "sounds": [{"sound": "sh", "questions": [)" + question + "]}]}]");
    // Text that is not JSON, for the case of a document that exists but cannot be read.
    Write(DocumentKey("Submodules/QDL_MM/", 4, 1), "{ not a document");
    struct Case {
        const char* name;
        int stage, activity, level;
        const char* sound;
        // Part of the message expected in the log. It tells the reasons apart, since every case
        // ends on the same kind of menu.
        const char* logged;
    };
    const Case cases[] = {
        {"no activity chosen", 1, 0, 1, "", "The level document could not be loaded"},
        {"sentences below level 5", 1, 2, 3, "", "Should not be able to access this game/activity combination on this level"},
        {"a level entry without questions", 1, 1, 2, "", "There was an error in loading questions."},
        {"a level entry with an empty set", 1, 1, 3, "", "There was an error in loading questions."},
        {"a level past the document's entries", 1, 1, 9, "", "no level entry at position 9"},
        {"a sound without its set", 2, 1, 1, "zz", "no question set for the sound zz"},
        {"an unreadable document", 4, 1, 1, "", "could not be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        openings_.Clear();
        // Launch and not Open, because Open waits for answers that take a tap, and these levels
        // never get that far.
        ASSERT_TRUE(Launch(c.stage, c.activity, c.level, c.sound));
        const std::string menu = Engine::Format("GameSelectStage{0}", c.stage);
        ASSERT_TRUE(Player().RunUntil([&] { return ActiveScene() == menu; }, 5)) << log_.Dump();
        // Exactly one line, so the reason is reported and the loading is not tried again and again
        // before the menu opens.
        EXPECT_EQ(Logged(c.logged), 1) << log_.Dump();
        EXPECT_EQ(openings_(menu), 1);
    }
    // Checked once after all the cases: none of the failed launches may leave a score folder or an
    // upload behind.
    EXPECT_FALSE(fs::exists(Data() / "amy"));
    EXPECT_TRUE(Uploads().empty());
}

TEST_F(MmOwnContent, TheInstructionAndBackgroundFollowTheStageAndActivity) {
    const std::string question = R"({"question": 1, "question_text": "He sat.", "image": "", "audio": "",
        "answers": [{"value": "He", "correct": true}, {"value": "Him", "correct": false}]})";
    // The second level names an instruction whose clip is never written to the content folder,
    // which sets up the missing case.
    WriteDocument(3, 2, R"([{"level": 1, "instruction": "choose_a_correct_pronoun", "questions": [)" + question +
                            R"(]}, {"level": 2, "instruction": "select_correct_part_of_speech_MISSING", "questions": [)" +
                            question + "]}]");
    WriteDocument(4, 1, R"([{"level": 1, "instruction": "choose_a_correct_pronoun", "questions": [)" + question + "]}]");
    for (const char* clip : {"choose_a_correct_pronoun", kReadTheSentence}) {
        Write(clip, "clip");
        // The clip's content is a dummy, so its playing time comes from the file beside it. The
        // 0.8 written here is the 0.8 s expected further down.
        Write(std::string(clip) + ".length", "0.8");
    }
    for (const char* picture : {"wordmatch_bg3_2.jpg", "wordmatch_bg4.jpg"})
        Write(std::string("Assets/Submodules/QDL_MM/Sprites/Backgrounds/") + picture, "picture");
    struct Case {
        const char* name;
        int stage, activity, level;
        const char* spoken;  // none: the instruction is missing
        const char* background;
    };
    // The stage 4 row expects kReadTheSentence although its document names
    // choose_a_correct_pronoun. A scene that took the level's own instruction on every stage would
    // fail there.
    const Case cases[] = {
        {"stage 3, sentences: the level's own instruction", 3, 2, 1, "choose_a_correct_pronoun", "wordmatch_bg3_2.jpg"},
        {"stage 3, an instruction marked missing", 3, 2, 2, nullptr, "wordmatch_bg3_2.jpg"},
        {"stage 4, words", 4, 1, 1, kReadTheSentence, "wordmatch_bg4.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        const std::size_t played = media_.audioPlays().size();
        ASSERT_TRUE(Launch(c.stage, c.activity, c.level));
        // The answers stay off while the instruction is said, or for 3 seconds when it is missing.
        Player().RunFor(0.5);
        EXPECT_FALSE(AnswersOpen());
        // Half a second has already run, so it is taken off again to get the moment right after
        // the launch.
        const double started = Engine::Time::unscaledTime() - 0.5;
        ASSERT_TRUE(Player().RunUntil([this] { return AnswersOpen() && Answering(); }, 5));
        // The wait must match the clip's 0.8 s, or 3 s when there is none. The margin of 0.06 s is
        // six frames of 10 ms.
        EXPECT_NEAR(Engine::Time::unscaledTime() - started, c.spoken ? 0.8 : 3.0, 0.06);
        EXPECT_EQ(SpriteOf("BackgroundPanel"), std::string("Assets/Submodules/QDL_MM/Sprites/Backgrounds/") + c.background);
        if (c.spoken) {
            // Exactly one new sound, so a word question on stage 4 speaks its instruction and
            // nothing besides.
            ASSERT_EQ(media_.audioPlays().size(), played + 1);
            EXPECT_EQ(media_.audioPlays().back().clip, c.spoken);
        } else {
            EXPECT_EQ(media_.audioPlays().size(), played);
            // The missing clip is reported once and not on every frame of the three seconds that
            // stand in for it.
            EXPECT_EQ(Logged("Missing audio asset: select_correct_part_of_speech_MISSING"), 1);
        }
    }
}

}  // namespace
}  // namespace MmTest
