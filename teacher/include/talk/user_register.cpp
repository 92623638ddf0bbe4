/*
 * Creates a chat account over a short-lived connection. Connect sets up the client and starts a
 * thread whose Run loop receives data; from there the library calls back into this object. Once
 * connected it asks for the registration fields, answers them with the stored user data, and
 * passes the result code to the callbacks. EndRegist stops the loop, and the receive lock keeps it
 * from touching the client in the middle of a receive.
 */
#include "talk/user_register.h"

#include <glog/logging.h>
#include <gloox/client.h>
#include <gloox/registration.h>

#include "platform/thread/named_thread.h"
#include "talk/talk_connection_listener.h"
#include "talk/talk_events.h"
#include "talk/talk_log_handler.h"

namespace lectern::talk {

UserRegister::UserRegister(RegisterOptions options) : options_(std::move(options)) {}

UserRegister::~UserRegister() {
    // After a failed Connect both conditions are false, so there is nothing to end.
    if (client_ || run_thread_.joinable()) EndRegist();
    // The registration goes before the client it was made on.
    registration_.reset();
    client_.reset();
}

void UserRegister::RegisterCallback(int id, talk::RegisterCallback callback) {
    std::lock_guard lock(callbacks_mutex_);
    // emplace keeps an existing entry, so a callback under an id already in use is ignored until
    // that id is unregistered.
    callbacks_.emplace(id, std::move(callback));
}

void UserRegister::UnregisterCallback(int id) {
    std::lock_guard lock(callbacks_mutex_);
    callbacks_.erase(id);
}

bool UserRegister::Connect(const std::string& user, const std::string& name,
                           const std::string& password, const std::string& host,
                           const std::string& port) {
    // EndRegist leaves client_ set, so an object that has connected once refuses another Connect;
    // a failed start clears it and may be retried.
    if (client_) {
        LOG(ERROR) << "The chat registration is connected already";
        return false;
    }
    // Stored before the thread starts, because the field handler and the log masking read them
    // during the connection.
    user_ = user;
    name_ = name;
    password_ = password;
    const int port_number = PortNumber(port);
    if (port_number < 0) {
        LOG(ERROR) << "Registter connect failed! The port is no port number: " << port;
        return false;
    }
    client_ = std::make_shared<gloox::Client>(host);
    client_->setPort(port_number);
    client_->disableRoster();
    UseCaCertificates(*client_, host, options_.ca_file);
    client_->registerConnectionListener(this);
    registration_ = std::make_shared<gloox::Registration>(client_.get());
    registration_->registerRegistrationHandler(this);
    client_->logInstance().registerLogHandler(gloox::LogLevelDebug, gloox::LogAreaAll, this);

    LOG(INFO) << "Start client_->connect(false).";
    // With false the call returns once the connection is started; the Run loop does the receiving.
    if (!client_->connect(false)) {
        LOG(ERROR) << "Registter connect failed!";
        registration_.reset();
        client_.reset();
        return false;
    }
    // Set before the thread starts, otherwise Run could see false and exit at once.
    running_ = true;
    run_thread_ = crest::thread::StartNamed("talk-register", [this] { Run(); });
    return true;
}

void UserRegister::Run() {
    gloox::ConnectionError error = gloox::ConnNoError;
    const int wait = static_cast<int>(options_.receive_wait.count());
    try {
        while (running_ && error == gloox::ConnNoError) {
            // running_ is tested again under the lock because EndRegist may clear it while this
            // thread waits. The substitute error then ends the loop without another recv on the
            // disconnected client.
            error = receive_lock_.Receive(
                [&] { return running_ ? client_->recv(wait) : gloox::ConnUserDisconnected; });
        }
    } catch (const std::exception& e) {
        LOG(ERROR) << "UserRegister::Run error:" << e.what();
    }
    LOG(INFO) << "ce:" << error << " Run() exit.";
}

bool UserRegister::EndRegist() {
    try {
        receive_lock_.With([&] {
            if (registration_) registration_->removeRegistrationHandler();
            if (client_) {
                // Removed before disconnect(), so this object's onDisconnect isn't called for a
                // deliberate end.
                client_->removeConnectionListener(this);
                client_->logInstance().removeLogHandler(this);
                client_->disconnect();
            }
            running_ = false;
        });
        // Joined outside the receive lock: Run may need that lock to finish its pass, and holding
        // it here would deadlock.
        if (run_thread_.joinable()) run_thread_.join();
        LOG(INFO) << "UserRegister EndRegist.";
    } catch (const std::exception& e) {
        LOG(ERROR) << "UserRegister EndRegist Failed. " << e.what();
    }
    return true;
}

void UserRegister::handleRegistrationFields(const gloox::JID&, int fields,
                                            std::string instructions) {
    LOG(INFO) << "fields[" << fields << "] instructions[" << instructions << "]";
    gloox::RegistrationFields values;
    values.username = user_;
    values.nick = name_;
    values.password = password_;
    // The server's own field mask is handed back, so the request carries the fields it asked for.
    registration_->createAccount(fields, values);
}

void UserRegister::handleAlreadyRegistered(const gloox::JID&) {
    LOG(INFO) << "Already Registered.";
}

void UserRegister::handleRegistrationResult(const gloox::JID&, gloox::RegistrationResult result) {
    // Stored before the callbacks run, so a callback that reads Result() sees the new code.
    result_ = static_cast<int>(result);
    LOG(INFO) << "regResult[" << result << "]";
    // Held while the callbacks run, so a callback must not register or unregister one: that would
    // lock the same mutex again.
    std::lock_guard lock(callbacks_mutex_);
    for (const auto& [id, callback] : callbacks_) {
        // Caught per callback, so one that throws neither stops the rest nor unwinds into the
        // library.
        try {
            callback(static_cast<int>(result));
        } catch (const std::exception& error) {
            LOG(ERROR) << "A registration callback failed: " << error.what();
        }
    }
}

void UserRegister::handleDataForm(const gloox::JID&, const gloox::DataForm&) {
    LOG(INFO) << "handleDataForm()";
}

void UserRegister::handleOOB(const gloox::JID&, const gloox::OOB&) { LOG(INFO) << "handleOOB()"; }

void UserRegister::onConnect() { registration_->fetchRegistrationFields(); }

void UserRegister::onDisconnect(gloox::ConnectionError error) {
    LOG(INFO) << "UserRegister disconnected.error[" << error << "]";
}

bool UserRegister::onTLSConnect(const gloox::CertInfo& info) { return AcceptCertificate(info); }

void UserRegister::handleLog(gloox::LogLevel level, gloox::LogArea area,
                             const std::string& message) {
    LOG(INFO) << "log. level[" << level << "] area[" << area << "] message["
              << MaskSecrets(message, password_) << "]";
}

}  // namespace lectern::talk
