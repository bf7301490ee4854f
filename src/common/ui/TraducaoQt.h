#pragma once
// Qt's own texts (message-box buttons, the file chooser, the print preview) in Brazilian
// Portuguese while a window of the library is open. The translator is added on top of
// whatever the host installed and removed again with the window; the host's own
// translators are never touched.
#include <memory>

class QTranslator;

namespace rot::ui
{

class TraducaoQt
{
public:
    TraducaoQt();
    ~TraducaoQt();
    TraducaoQt(const TraducaoQt&) = delete;
    TraducaoQt& operator=(const TraducaoQt&) = delete;

    // False when the translations are not installed (the texts stay in English).
    bool carregada() const { return tradutor_ != nullptr; }

private:
    std::unique_ptr<QTranslator> tradutor_;
};

} // namespace rot::ui
