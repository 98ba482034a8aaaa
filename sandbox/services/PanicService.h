#pragma once

#include "sandbox/Service.h"
#include "sandbox/http/HttpMessages.h"

#include <map>
#include <string>
#include <vector>

namespace sandbox {

class HttpHost;

/// Stands in for the picture store and the team's chat robot that a client reports a server panic to: it keeps the
/// names of the uploaded pictures and the texts that reached the robot, in memory. Any thread may call it.
class PanicService : public Service
{
public:
    static constexpr const char* kUploadPath = "/panic/pictures/";
    static constexpr const char* kRobotPath = "/panic/robot";

    explicit PanicService(Sandbox& sandbox);

    /// What the robot asks of a message; the game server hands it out with each panic.
    const std::string RobotToken;

    std::vector<std::string> Pictures() const;
    /// The bytes of an uploaded picture; empty when none has the name.
    std::string Picture(const std::string& name) const;
    /// The texts that reached the robot.
    std::vector<std::string> Messages() const;

private:
    Response Upload(const Request& request);
    Response Robot(const Request& request);

    HttpHost& m_Http;
    std::vector<std::string> m_Pictures;
    std::map<std::string, std::string> m_PictureBytes;
    std::vector<std::string> m_Messages;
};

} // namespace sandbox
