// Shows the real wizard page by page, in the Chinese and then the English text set, so
// that screenshots.sh can photograph each page: for every page it writes
//   READY <set>-page<N> <left> <top> <right> <bottom>
// and waits for a line on its input before it moves on. The install action is replaced
// by one that succeeds at once, so that the completion page is reached.
// With the argument "languages" it shows pages 1 and 3 of every language instead, as
// <tag>-page<N>, for the product with the long name (lumen_notes.dll beside it).
#include <windows.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "product/Languages.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/Reading.h"
#include "ui/Resources.h"
#include "install/SetupLanguage.h"
#include "wizard/SetupForm.h"

namespace {

class ShowcaseForm1 : public stp::TForm1 {
protected:
    bool InstallFiles() override { return true; }
    void Finish() override {}
};

void Write(const std::string& line) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// Until a line feed arrives or the input ends.
void WaitForLine() {
    char c = 0;
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &read, nullptr) && read == 1 && c != '\n') {
    }
}

// Lets the window paint itself completely.
void Settle(stp::TApplication& app) {
    for (int i = 0; i < 10; ++i) {
        app.ProcessMessages();
        app.Idle();
        app.ProcessMessages();
        Sleep(50);
    }
}

// The one page whose panel shows, or 0 when none or several do.
int ShowingPage(stp::TForm& form) {
    int showing = 0;
    for (int page = 1; page <= 4; ++page) {
        if (!form.Component<stp::TPanel>("pnlStep" + std::to_string(page)).Visible()) continue;
        if (showing) return 0;
        showing = page;
    }
    return showing;
}

// Pages 1 to 4 in Language, each of Pages photographed as <Name>-page<N>.
void ShowPages(const stp::LanguageRow& language, const std::string& name, std::initializer_list<int> pages) {
    stp::SetupLanguage = &language;
    stp::SetReadingRightToLeft(language.Direction == stp::TextDirection::RightToLeft);
    stp::TApplication app;
    app.Initialize();
    app.LoadAppIcon(L"AppIcon");
    auto& form = app.CreateForm<ShowcaseForm1>();
    form.Show();
    for (int page = 1; page <= 4; ++page) {
        Settle(app);
        // A picture of the wrong page is no picture of this one: stop instead.
        if (ShowingPage(form) != page) {
            Write("WRONG " + name + "-page" + std::to_string(page) + " shows page " +
                  std::to_string(ShowingPage(form)) + "\n");
            ExitProcess(1);
        }
        if (std::find(pages.begin(), pages.end(), page) != pages.end()) {
            RECT r;
            GetWindowRect(form.Handle(), &r);
            Write("READY " + name + "-page" + std::to_string(page) + " " + std::to_string(r.left) + " " +
                  std::to_string(r.top) + " " + std::to_string(r.right) + " " + std::to_string(r.bottom) + "\n");
            WaitForLine();
        }
        if (page == std::max(pages)) break;
        form.Component<stp::TButton>("btnNext").Click();
    }
    stp::SetReadingRightToLeft(false);
}

// The product's resources as the long-named variant beside this program gives them.
bool UseLongName() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring file(path);
    file = file.substr(0, file.find_last_of(L'\\') + 1) + L"lumen_notes.dll";
    HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    stp::SetResourceModule(module);
    return module != nullptr;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc > 1 && std::wstring(argv[1]) == L"languages") {
        if (!UseLongName()) {
            Write("WRONG languages no lumen_notes.dll\n");
            return 1;
        }
        for (const stp::LanguageRow& language : stp::kLanguages) ShowPages(language, language.Tag, {1, 3});
    } else {
        ShowPages(stp::SimplifiedChinese(), "chinese", {1, 2, 3, 4});
        ShowPages(stp::English(), "english", {1, 2, 3, 4});
    }
    Write("DONE\n");
    return 0;
}
