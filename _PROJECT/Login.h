// The sign-in screen of "LoginScene": takes a user name and password, signs in against the
// back-end (or, without a connection, from the local store), fills the signed-in user,
// downloads his level scores, game scores and stickers (falling back to the local store for
// any that fail), replays the offline queue and opens the learner's level map or the
// teacher's stage picker.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "_PROJECT/ApiRequest.h"
#include "_PROJECT/Models.h"
#include "_PROJECT/Network.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/store/Secret.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Quendle::Container {

class FileManager;
class GlobalData;
class User;

class Login final : public Engine::Behaviour, public NetworkListener {
public:
    Engine::Ref<Engine::Ui::InputField> usernameInputField;
    Engine::Ref<Engine::Ui::InputField> passwordInputField;
    Engine::Ref<Engine::Ui::Text> errorText;
    Engine::Ref<Engine::Ui::CanvasGroup> errorDialog;
    Engine::Ref<Engine::Ui::Text> errorTitleText;
    Engine::Ref<Engine::Ui::CanvasGroup> loadingImage;
    Engine::Ref<Engine::Ui::Text> versionNumber;
    Engine::Ref<Engine::Ui::Button> exitBtn;
    bool warning = false;
    int numberOfCompleteRequests = 0;
    bool cancelLogin = false;
    Engine::Ref<Network> network;
    Engine::Ref<FileManager> fileManager;
    Engine::Ref<User> user;
    Engine::Ref<GlobalData> globalData;

    // Where the help text sends the user: values of the deployment, from the program's settings.
    struct HelpSettings {
        std::string supportEmail = "support@quendle.example";
        std::string supportWebSite = "https://www.quendle.example";
    };
    static HelpSettings& Help();
    static void ResetHelp() { Help() = HelpSettings{}; }

    void Start() override;

    void OnLoginClicked();
    void DismissErrorDialog();
    void OnHelpClicked();
    void OnExitClicked();

    void DataRecieved(RequestTypes type, const std::string& message, const ResponseData& data, bool success) override;

    void ShowErrorDialog(const std::string& text);
    void ShowWarningDialog(const std::string& text);
    void ShowLoading(bool show);

    // The name under which the password verifier of a user lies in the secret store.
    static std::string VerifierName(const std::string& username);
    // The name under which the secret store remembers which user a typed name signed in when
    // the back-end knows him by another name ("Ann " signing in "ann").
    static std::string AccountName(const std::string& typedName);
    // The user a typed name signs in on this device: the one its last online sign-in gave, or
    // the typed name itself.
    static std::string UserOf(const std::string& typedName);
    // A stored user record that can be signed in: a stage the program has and a level within it.
    static bool IsUsable(const Models::UserData& record);

private:
    Engine::Routine SignIn();
    Engine::Routine RouteStage1Learner(double deadline);
    void ShowDialog(const std::string& title, const std::string& text);
    // At an online sign-in, the better of the back-end's and the device's records.
    void KeepUnlockedLevels();
    void TakeLevelScores(const std::vector<int>& answer);
    void LoadLocalData();
    void LoadLocalLevelScores();
    void LoadLocalGameScores();
    void LoadLocalStickers();
    // Routes by role; a stage-1 learner's connection check ends by the deadline.
    void RouteByRole(double deadline);
    void StartDownload(ApiRequest request);

    bool busy_ = false;      // an attempt runs: further clicks on "Log in" are ignored
    bool accepted_ = false;
    bool rejected_ = false;
    double deadline_ = 0;    // the attempt's end (the runtime's unscaled seconds)
    std::vector<std::shared_ptr<RequestRun>> downloads_;
    Engine::Store::Secret typedPassword_;  // held only during an attempt, for the verifier
    std::string typedName_;
};

}  // namespace Quendle::Container
