#include "_PROJECT/Login.h"

#include "_PROJECT/FileManager.h"
#include "_PROJECT/GlobalData.h"
#include "_PROJECT/Network.h"
#include "_PROJECT/ProgressMerge.h"
#include "_PROJECT/SceneTable.h"
#include "_PROJECT/StickerSync.h"
#include "_PROJECT/User.h"
#include "_PROJECT/UpdateLocalScores.h"
#include "_PROJECT/UserFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/store/PasswordVerifier.h"
#include "engine/store/Preferences.h"
#include "engine/store/SecretStore.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace Quendle::Container {

namespace {
Engine::Store::Preferences& Prefs() { return Engine::Store::Preferences::Instance(); }

template <typename T>
T& Live(Engine::Ref<T>& ref) {
    if (!ref) ref = Engine::Ref<T>(&T::Instance());
    return *ref.Get();
}

// Offline, a record file that failed its checks has been moved aside by the store (with its
// warning): the part it held starts afresh until the next online sign-in brings it back from
// the back-end, instead of the sign-in being refused for a connection it does not need.
void StartsAfresh(const char* what, const std::string& user) {
    Engine::Log::Warning(Engine::Format("The stored {0} of {1} were damaged and set aside; they start afresh until the "
                                        "next online sign-in",
                                        what, user));
}
}  // namespace

// The prefixes keep both kinds of entry apart from each other and from the plain key
// "CurrentPassword" in the same store: "ann" gives "verifier/ann" and "account/ann".
std::string Login::VerifierName(const std::string& username) { return "verifier/" + username; }
std::string Login::AccountName(const std::string& typedName) { return "account/" + typedName; }

// DataRecieved writes a link when the back-end's name differs from the typed one and erases it
// when they agree, so a missing or empty entry means the typed name is the user's own.
std::string Login::UserOf(const std::string& typedName) {
    auto known = Engine::Store::SecretStore::Instance().Get(AccountName(typedName));
    return known && !known->Empty() ? std::string(known->View()) : typedName;
}

// LevelCount is 0 for a stage that does not exist, so the first test turns such a record away.
// Level 0 and the stage's last level both pass, the same range the network client accepts in an
// online answer.
bool Login::IsUsable(const Models::UserData& record) {
    return LevelCount(record.stage) > 0 && record.unlockedLevel >= 0 && record.unlockedLevel <= LevelCount(record.stage);
}

void Login::Start() {
    if (auto* exit = exitBtn.Get()) exit->gameObject().SetActive(false);
    globalData = Engine::Ref<GlobalData>(&GlobalData::Instance());
    fileManager = Engine::Ref<FileManager>(&FileManager::Instance());
    user = Engine::Ref<User>(&User::Instance());
    network = Engine::Ref<Network>(&Network::Instance());

    std::string rememberedName = Prefs().GetString("CurrentUsername");
    auto rememberedPassword = Engine::Store::SecretStore::Instance().Get("CurrentPassword");
    // Both halves must be present, otherwise both fields start empty; a log-out blanks the name
    // and erases the password.
    bool remembered = !rememberedName.empty() && rememberedPassword && !rememberedPassword->Empty();
    if (auto* f = usernameInputField.Get()) f->SetText(remembered ? rememberedName : std::string());
    if (auto* f = passwordInputField.Get()) f->SetText(remembered ? std::string(rememberedPassword->View()) : std::string());
    if (auto* v = versionNumber.Get()) v->SetText(Live(globalData).versionNumber);
}

// SignIn sets busy_ and only ShowDialog clears it, so after a sign-in that routes on, clicks stay
// ignored while the next scene loads.
void Login::OnLoginClicked() {
    // One attempt at a time: a second click while one runs would route twice.
    if (busy_) return;
    StartRoutine(SignIn());
}

// One object for the whole program, built at the first call and handed out by reference: assigning
// to it changes the text of the next help dialog.
Login::HelpSettings& Login::Help() {
    static HelpSettings settings;
    return settings;
}

void Login::OnHelpClicked() {
    ShowDialog("Need Help?", "Please contact us at " + Help().supportEmail + " or visit " + Help().supportWebSite + ".");
    Engine::Log::Info("User has requested help");
}

void Login::OnExitClicked() { Engine::Application::Quit(); }

void Login::DismissErrorDialog() {
    if (warning) {
        // Dropped before routing: if RouteByRole ends in an error dialog, dismissing that one must
        // close it and not route again.
        warning = false;
        // The attempt's own deadline may have passed while the warning stood open, so the
        // connection check gets a fresh one.
        RouteByRole(Network::DeadlineFromNow());
        return;
    }
    if (auto* d = errorDialog.Get()) {
        d->alpha = 0;
        d->transform().SetAsFirstSibling();
    }
}

void Login::ShowDialog(const std::string& title, const std::string& text) {
    // A dialog ends the attempt, or (a warning) leaves the rest to its dismissal.
    busy_ = false;
    // The cover has to go before the dialog shows: it takes every click while visible, and the
    // dialog could not be dismissed.
    ShowLoading(false);
    if (auto* t = errorTitleText.Get()) t->SetText(title);
    if (auto* t = errorText.Get()) t->SetText(text);
    if (auto* d = errorDialog.Get()) {
        d->alpha = 1;
        d->transform().SetAsLastSibling();
    }
}

void Login::ShowErrorDialog(const std::string& text) { ShowDialog("Oops...", text); }
void Login::ShowWarningDialog(const std::string& text) { ShowDialog("Warning", text); }

void Login::ShowLoading(bool show) {
    auto* overlay = loadingImage.Get();
    if (!overlay) return;
    overlay->alpha = show ? 1.0f : 0.0f;
    // While shown it covers the whole screen and takes every click; hidden, it takes none.
    overlay->blocksRaycasts = show;
    if (show) overlay->transform().SetAsLastSibling();
    else overlay->transform().SetAsFirstSibling();
}

// Each end without an accepted answer shows a dialog, which clears busy_ and lifts the loading
// cover. A new early return must do the same, or the form stays blocked.
Engine::Routine Login::SignIn() {
    busy_ = true;
    ShowLoading(true);
    std::string name = usernameInputField ? usernameInputField->text() : std::string();
    std::string password = passwordInputField ? passwordInputField->text() : std::string();
    if (password.empty()) {
        ShowErrorDialog("Password cannot be empty");
        co_return;
    }
    if (name.empty()) {
        ShowErrorDialog("Username cannot be empty");
        co_return;
    }
    // The user's files live in a folder named after him: a name the store cannot keep is
    // refused before anything is sent, rather than played with nothing saved.
    const std::string signedIn = UserOf(name);
    if (!UserFolder(signedIn)) {
        ShowErrorDialog("This username cannot be used on this device. Please check it and try again.");
        co_return;
    }
    // Reset before the request goes out: a count of 4 or a set accepted_ left from an earlier
    // attempt would end the wait below too soon.
    numberOfCompleteRequests = 0;
    cancelLogin = false;
    warning = false;
    accepted_ = false;
    rejected_ = false;
    downloads_.clear();
    // Kept in members because DataRecieved makes the verifier and the account link from them while
    // the request is still running.
    typedName_ = name;
    typedPassword_ = Engine::Store::Secret(password);
    deadline_ = Network::DeadlineFromNow();

    User& u = Live(user);
    u.Username = signedIn;
    auto run = std::make_shared<RequestRun>();
    run->deadline = deadline_;
    // The request goes under the known user, whose saved token the log-out step looks up, while
    // LoginDto gets the name as typed.
    co_await Live(network).MakeRequest(ApiRequest(signedIn, LoginDto(name, password), RequestTypes::LOGIN, ListenerRef(this)), run);

    // The client calls DataRecieved before the request ends, so both flags are settled by now.
    if (run->requestSuccessful && accepted_) {
        // Every download ends by the attempt's deadline; one that ends without an outcome
        // (it cannot, right after a sign-in) does not hold the screen either.
        co_await Engine::Until([this] {
            // The sign-in answer counts as one and each of the three downloads adds one, which
            // makes 4. A download that ends without delivering leaves the count short; the loop
            // below then ends the wait once all runs are done.
            if (numberOfCompleteRequests >= 4) return true;
            for (auto& d : downloads_)
                if (!d->IsDone()) return false;
            return true;
        });
        typedPassword_.Wipe();
        ShowLoading(false);
        RouteByRole(deadline_);
        co_return;
    }
    // A rejection is final and does not go on to the local store, where an old password could
    // still match its verifier.
    if (run->requestSuccessful && rejected_) {
        typedPassword_.Wipe();
        co_return;  // the listener has shown the dialog
    }

    // No answer (or the back-end failed, or its answer could not be used): sign in from the
    // local store, if this device has seen this user sign in online with this password.
    auto stored = Live(fileManager).LoadUserData(signedIn);
    auto verifier = Engine::Store::SecretStore::Instance().Get(VerifierName(signedIn));
    bool matches = stored && verifier && Engine::Store::PasswordVerifier::Check(verifier->View(), password);
    typedPassword_.Wipe();
    // When matches is true, stored is known to be set, so it can be dereferenced here and further
    // down.
    if (matches && !IsUsable(*stored)) {
        // A record whose stage or level the program does not have could route nowhere.
        Engine::Log::Warning(Engine::Format("The stored user record of {0} names stage {1}, level {2}; it is not used",
                                            signedIn, stored->stage, stored->unlockedLevel));
        matches = false;
    }
    if (!matches) {
        ShowErrorDialog("Unable to login. Please check your username and password or try again later.");
        co_return;
    }
    u.Username = signedIn;
    u.newUserFromLocalData(*stored);
    // Online, the network client writes this name. Offline it must happen here, because
    // RouteStage1Learner builds its intro key from it.
    Prefs().SetString("CurrentUsername", signedIn);
    LoadLocalData();
}

// Returns without waiting. The run is kept in downloads_ for SignIn to poll, and it carries the
// attempt's deadline because the client would otherwise grant the download a full new allowance.
void Login::StartDownload(ApiRequest request) {
    auto run = std::make_shared<RequestRun>();
    run->deadline = deadline_;
    downloads_.push_back(run);
    StartRoutine(Live(network).MakeRequest(std::move(request), run));
}

void Login::DataRecieved(RequestTypes type, const std::string& message, const ResponseData& data, bool success) {
    User& u = Live(user);
    switch (type) {
        case RequestTypes::LOGIN: {
            if (success) {
                const auto* answer = std::get_if<JsonObjects::UserData>(&data);
                if (!answer) break;
                u.newUser(*answer, message);
                KeepUnlockedLevels();
                // The user record, the verifier and every other file of the user go under the
                // name the back-end gave; the typed name, when it differs, leads to it.
                Live(fileManager).SaveUserData(u.Username, u.GetUserData());
                auto& secrets = Engine::Store::SecretStore::Instance();
                if (auto made = Engine::Store::PasswordVerifier::Make(typedPassword_.View())) {
                    if (auto put = secrets.Put(VerifierName(u.Username), *made); !put)
                        Engine::Log::Warning("The offline sign-in could not be prepared: " + put.Error());
                } else {
                    Engine::Log::Warning("The offline sign-in could not be prepared.");
                }
                auto linked = typedName_ == u.Username ? secrets.Erase(AccountName(typedName_))
                                                       : secrets.Put(AccountName(typedName_), u.Username);
                if (!linked) Engine::Log::Warning("The offline sign-in could not be prepared: " + linked.Error());
                Live(network).CheckQueue();
                StartDownload(ApiRequest(u.Username, LevelScoreDto(u.Stage, u.UnlockedLevel), RequestTypes::GET_LEVEL_SCORES,
                                         ListenerRef(this)));
                StartDownload(ApiRequest(u.Username, GameScoreDto(u.Stage), RequestTypes::GET_GAME_SCORES, ListenerRef(this)));
                StartDownload(ApiRequest(u.Username, {}, RequestTypes::GET_STICKERS, ListenerRef(this)));
                accepted_ = true;
            } else if (message == "INVALID_CREDENTIALS") {
                rejected_ = true;
                ShowErrorDialog("Please check that username and password are entered correctly.");
            }
            break;
        }
        case RequestTypes::GET_LEVEL_SCORES: {
            const auto* answer = std::get_if<JsonObjects::LevelScore>(&data);
            if (success && answer) {
                TakeLevelScores(answer->data.levels);
            } else {
                LoadLocalLevelScores();
            }
            break;
        }
        case RequestTypes::GET_GAME_SCORES: {
            if (success) {
                // Each score the device holds higher than the answer stays: what was played
                // without a connection may not have reached the back-end yet.
                auto held = Live(fileManager).LoadGameScoreData(u.Username, u.Stage);
                if (auto* s2 = std::get_if<std::shared_ptr<JsonObjects::Stage2GameScore>>(&data); s2 && *s2 && u.Stage == 2) {
                    if (held && held->stage2GameScoreData) KeepBetterGameScores(**s2, *held->stage2GameScoreData);
                    u.Stage2GameScoreData = *s2;
                    Live(fileManager).SaveGameScoreData(u.Username, GameScoreTable(*s2), u.Stage);
                } else if (auto* t = std::get_if<std::shared_ptr<JsonObjects::GameScoreData>>(&data); t && *t) {
                    if (held && held->gameScoreData) KeepBetterGameScores(**t, *held->gameScoreData);
                    u.GameScoreData = *t;
                    Live(fileManager).SaveGameScoreData(u.Username, GameScoreTable(*t), u.Stage);
                }
            } else if (u.UserRole() != "Teacher") {
                LoadLocalGameScores();
            }
            break;
        }
        case RequestTypes::GET_STICKERS: {
            if (success) SyncStickers(true, data);
            else LoadLocalStickers();
            break;
        }
        default: return;  // not counted
    }
    ++numberOfCompleteRequests;
}

void Login::KeepUnlockedLevels() {
    // A learner who opened levels without a connection keeps them: the back-end learns of them
    // only when the queue's level scores reach it, which may be after this answer was made.
    User& u = Live(user);
    if (u.UserRole() != "Learner") return;
    auto stored = Live(fileManager).LoadUserData(u.Username);
    if (!stored || stored->userRoll != "Learner" || stored->stage != u.Stage || !IsUsable(*stored)) return;
    if (stored->unlockedLevel <= u.UnlockedLevel) return;
    Engine::Log::Info(Engine::Format("{0} has {1} levels of stage {2} open on this device, the back-end {3}; the device's are kept",
                                     u.Username, stored->unlockedLevel, u.Stage, u.UnlockedLevel));
    u.UnlockedLevel = stored->unlockedLevel;
    u.UnlockedActiveLevel = stored->unlockedLevel;
}

void Login::TakeLevelScores(const std::vector<int>& answer) {
    User& u = Live(user);
    auto held = Live(fileManager).LoadLevelScoreData(u.Username, u.Stage);
    const std::vector<int> device = held ? *held : std::vector<int>{};
    u.LevelScore = std::make_shared<std::vector<int>>(BetterLevelScores(answer, device));
    Live(fileManager).SaveLevelScoreData(u.Username, *u.LevelScore, u.Stage);
    // A level the device holds a better score of than the back-end: the back-end gets it, unless
    // an upload of it waits in the queue or has just been taken.
    if (u.ActiveStage != u.Stage) return;
    for (std::size_t i = 0; i < device.size(); ++i) {
        const int backend = i < answer.size() ? std::max(answer[i], 0) : 0;
        if (device[i] <= backend) continue;
        ApiRequest upload(u.Username, LevelScoreDto(device[i], u.Stage, static_cast<int>(i) + 1, UpdateLocalScores::kStageScore),
                          RequestTypes::SET_LEVEL_SCORES, nullptr);
        if (Live(network).Covers(upload)) continue;
        Engine::Log::Info(Engine::Format("The back-end lacks the score {0} of level {1} of stage {2}; it is sent", device[i],
                                         static_cast<int>(i) + 1, u.Stage));
        Live(network).Send(std::move(upload));
    }
}

// Serves a failed download as well as an offline sign-in. Only LoadLocalData acts on cancelLogin,
// so after an online sign-in a missing file leaves the scores unchanged and routing goes on.
void Login::LoadLocalLevelScores() {
    User& u = Live(user);
    auto scores = Live(fileManager).LoadLevelScoreData(u.Username, u.Stage);
    if (!scores) {
        cancelLogin = true;
        return;
    }
    u.LevelScore = scores;
}

void Login::LoadLocalGameScores() {
    User& u = Live(user);
    auto record = Live(fileManager).LoadGameScoreData(u.Username, u.Stage);
    if (!record) {
        cancelLogin = true;
        return;
    }
    // The stage that selected the file also says which of the record's two tables to take.
    if (u.Stage == 2) u.Stage2GameScoreData = record->stage2GameScoreData;
    else u.GameScoreData = record->gameScoreData;
}

void Login::LoadLocalStickers() {
    User& u = Live(user);
    auto record = Live(fileManager).LoadStickers(u.Username, u.Stage);
    if (!record) {
        cancelLogin = true;
        return;
    }
    ApplyBooksToUser(u, *record);
}

void Login::LoadLocalData() {
    User& u = Live(user);
    FileManager& files = Live(fileManager);
    bool cancel = false;
    // One fallback; when it found no record because the store set a damaged file aside, that
    // part starts afresh.
    auto fallBack = [&](FileManager::PathTypes type, void (Login::*load)(), const char* what,
                        const std::function<void()>& afresh) {
        auto path = files.CreatePath(type, u.Username, u.Stage);
        std::error_code error;
        const bool existed = path && std::filesystem::exists(*path, error);
        cancelLogin = false;
        (this->*load)();
        if (cancelLogin && existed && !std::filesystem::exists(*path, error)) {
            cancelLogin = false;
            afresh();
            StartsAfresh(what, u.Username);
        }
        cancel = cancel || cancelLogin;
    };
    const int levels = std::max(0, LevelCount(u.Stage));
    fallBack(FileManager::PathTypes::LEVEL_SCORE_DATA, &Login::LoadLocalLevelScores, "level scores",
             [&] { u.LevelScore = std::make_shared<std::vector<int>>(static_cast<std::size_t>(levels), 0); });
    fallBack(FileManager::PathTypes::GAME_SCORE_DATA, &Login::LoadLocalGameScores, "game scores", [&] {
        // A row of unscored slots per level (per level and sound on stage 2).
        if (u.Stage == 2) {
            auto table = std::make_shared<JsonObjects::Stage2GameScore>();
            const auto& sounds = Live(globalData).allSounds;
            for (int level = 1; level <= levels; ++level) {
                Stage2Level row;
                row.level = level;
                if (auto it = sounds.find(Engine::Format("level{0}", level)); it != sounds.end())
                    for (const auto& sound : it->second) row.sounds.push_back({sound, std::vector<int>(6, 0)});
                table->levels.push_back(std::move(row));
            }
            u.Stage2GameScoreData = table;
        } else {
            auto table = std::make_shared<JsonObjects::GameScoreData>();
            for (int level = 1; level <= levels; ++level) table->levels.push_back({level, std::vector<int>(6, 0)});
            u.GameScoreData = table;
        }
    });
    fallBack(FileManager::PathTypes::STICKER_DATA, &Login::LoadLocalStickers, "sticker books",
             [&] { ApplyBooksToUser(u, BuildBooks({})); });
    cancelLogin = cancel;
    if (cancelLogin) {
        cancelLogin = false;
        ShowErrorDialog("The login process was cancelled. Please check your internet connection and try again.");
        return;
    }
    warning = true;
    ShowWarningDialog("Unable to connect to the server. Local data will be used until a connection can be established.");
}

// Only stage 1 goes through a coroutine, since it needs the connection check to choose between
// intro and map.
void Login::RouteByRole(double deadline) {
    User& u = Live(user);
    const std::string& role = u.UserRole();
    if (role == "Learner") {
        if (auto* f = usernameInputField.Get()) f->SetText("");
        if (auto* f = passwordInputField.Get()) f->SetText("");
        switch (u.Stage) {
            case 1: StartRoutine(RouteStage1Learner(deadline)); break;
            case 2: Engine::SceneManager::LoadSceneAsync("Stage2LevelSelectScene"); break;
            case 3: Engine::SceneManager::LoadScene("Stage3LevelSelectScene"); break;
            case 4: Engine::SceneManager::LoadScene("Stage4LevelSelectScene"); break;
            default: break;
        }
    } else if (role == "Teacher") {
        if (auto* f = usernameInputField.Get()) f->SetText("");
        if (auto* f = passwordInputField.Get()) f->SetText("");
        Engine::SceneManager::LoadScene("StageSelectScene");
    } else {
        ShowErrorDialog("This User does not have a valid type.");
    }
}

Engine::Routine Login::RouteStage1Learner(double deadline) {
    // The check can take a while on a slow line: the form stays covered meanwhile.
    busy_ = true;
    ShowLoading(true);
    auto connected = std::make_shared<std::optional<bool>>();
    // The callback is named before the wait: g++ 12 mishandles lambda temporaries with
    // captures inside a co_await expression.
    std::function<void(bool)> report = [connected](bool ok) { *connected = ok; };
    auto check = Live(network).checkInternetConnection(report, deadline);
    co_await check;
    std::string introKey = Prefs().GetString("CurrentUsername") + ".PlayedS1Intro";
    bool seen = Prefs().HasKey(introKey) && Prefs().GetInt(introKey) != 0;
    // The intro needs a connection and an unset key. Offline, a learner who has not seen it gets
    // the map and the key stays unset, so a later connected sign-in still plays it.
    if (!connected->value_or(false) || seen) {
        Engine::SceneManager::LoadSceneAsync("Stage1LevelSelectScene");
    } else {
        // Set when the intro opens, not when it ends: one broken off halfway counts as seen.
        Prefs().SetInt(introKey, 1);
        Engine::SceneManager::LoadScene("LevelIntroScene");
    }
}

}  // namespace Quendle::Container
