#pragma once

#include "sandbox/Service.h"
#include "sandbox/http/HttpMessages.h"

namespace sandbox {

/// The machine translation service, with a small glossary: it translates the words that it knows into German,
/// French, Spanish, Vietnamese and Chinese, and leaves all else as it stands. It takes character tokens alone.
class TranslateService : public Service
{
public:
    explicit TranslateService(Sandbox& sandbox);

private:
    Response Translate(const Request& request) const;

    Sandbox& m_Sandbox;
};

} // namespace sandbox
