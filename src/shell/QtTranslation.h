#pragma once

#include <QTranslator>

// Qt's own standard texts (message box buttons, file dialog labels, the
// line-edit context menu) in the program's language: Qt's Chinese translation
// is installed on the application while LanguageIndex is 1 and removed again
// for English. The main window owns one; its destruction removes it. When the
// translation file is not installed, Qt's texts simply stay in English.
class QtTranslation {
public:
    QtTranslation() = default;
    ~QtTranslation();
    QtTranslation(const QtTranslation &) = delete;
    QtTranslation &operator=(const QtTranslation &) = delete;

    void Apply(int languageIndex);
    bool IsInstalled() const { return installed_; }

private:
    void Remove();

    QTranslator chinese_;
    bool installed_ = false;
};
