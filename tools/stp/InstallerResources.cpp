/*
 * Builds the resource lists that stp build writes into the installer and uninstaller stubs.
 * ProgramManifest fills one XML template, and the two list builders share AddStrings and
 * VersionResource, so both programs carry the same string table and matching version data. Each
 * list starts with the manifest as RT_MANIFEST 1, then the strings, then the version resource,
 * then the art. It ends with stp's own blob under kStpResourceType: the package for the installer,
 * the file list for the uninstaller. Icon numbering is local to each call, so nothing is kept
 * between builds.
 */
#include "tools/stp/InstallerResources.h"

#include <map>

#include "datatable/Text.h"
#include "pe/ResourceBuilders.h"
#include "pe/VersionInfo.h"

namespace stp::tool {

namespace {

// ProgramManifest replaces the first @NAME@ and the first @LEVEL@; the template holds each exactly
// once.
constexpr const char* kManifestTemplate = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">
  <assemblyIdentity type="win32" name="@NAME@" version="1.0.0.0" processorArchitecture="amd64"/>
  <trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">
    <security>
      <requestedPrivileges>
        <requestedExecutionLevel level="@LEVEL@" uiAccess="false"/>
      </requestedPrivileges>
    </security>
  </trustInfo>
  <application xmlns="urn:schemas-microsoft-com:asm.v3">
    <windowsSettings>
      <!-- Drawn at each monitor's resolution; Windows versions before per-monitor
           awareness v2 draw it at the system's. -->
      <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>
      <dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, System</dpiAwareness>
    </windowsSettings>
  </application>
  <compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1">
    <application>
      <!-- Windows Vista, 7, 8, 8.1 and 10 -->
      <supportedOS Id="{e2011457-1546-43c5-a5fe-008deee3d3f0}"/>
      <supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>
      <supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"/>
      <supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>
      <supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>
    </application>
  </compatibility>
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                        processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>
</assembly>
)";

// An assembly name may hold letters, digits, "." "-" and "_" only.
std::string AssemblyName(const std::u16string& exeName, const std::string& role) {
    // Each UTF-16 unit becomes one char, so a name outside the plain set keeps its length: u"My
    // App" with role "Setup" gives "My_App.Setup", and a character outside the BMP gives two
    // underscores.
    std::string name;
    for (const char16_t c : exeName) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'.' || c == u'-' || c == u'_';
        name += plain ? static_cast<char>(c) : '_';
    }
    return name + "." + role;
}

}  // namespace

std::string ProgramManifest(const std::u16string& exeName, const std::string& role, InstallScope scope) {
    std::string text = kManifestTemplate;
    // The counts 6 and 7 are the lengths of "@NAME@" and "@LEVEL@", so only the placeholder is
    // replaced.
    text.replace(text.find("@NAME@"), 6, AssemblyName(exeName, role));
    // A per-user installation, and the choice of one, start without administrator rights;
    // the stubs raise themselves for an installation for all users.
    text.replace(text.find("@LEVEL@"), 7, scope == InstallScope::Machine ? "requireAdministrator" : "asInvoker");
    return text;
}

namespace {

// Every setting with a string id; one beyond what every installer carries only when the
// product gives it, so that without it the installer is exactly as before it existed. The
// per-language keys likewise, one string per language.
void AddStrings(const ProductFolder& product, std::vector<pe::Resource>& resources) {
    // Keyed by string id, so the ids reach StringTableResources in ascending order, and a later
    // write to the same id replaces an earlier one.
    std::map<std::uint16_t, std::u16string> strings;
    for (const SettingRow& setting : kSettings)
        if (setting.StringId != 0 && (!setting.Extension || product.IsGiven(setting)))
            strings[setting.StringId] = product.Value(setting.Key);
    for (const LanguageSettingRow& setting : kLanguageSettings)
        for (const LanguageRow& language : kLanguages)
            if (setting.FirstString && product.Given.count(LanguageKey(setting, language)))
                strings[static_cast<std::uint16_t>(setting.FirstString + IndexOf(language))] =
                    product.Value(LanguageKey(setting, language));
    // The size is only stored for a full uninstall entry, as decimal text: EstimatedKB 1536
    // becomes u"1536".
    if (product.Value("UninstallEntry") == u"full")
        strings[kEstimatedSizeString] = FromUtf8(std::to_string(product.EstimatedKB));
    for (pe::Resource& block : pe::StringTableResources(strings, kResourceLanguage))
        resources.push_back(std::move(block));
}

// What Explorer's Properties and inventory tools show of the installer or uninstaller:
// the product's name, publisher, version and copyright in the language of its text mode
// (English for auto), under that language's identifier. Words of our own only in Chinese
// and English: other languages take the English role.
pe::Resource VersionResource(const ProductFolder& product, bool uninstaller) {
    const LanguageRow& language = product.VersionLanguage();
    // The rows are compared by address, so only the SimplifiedChinese() row itself counts as
    // Chinese.
    const bool chinese = &language == &SimplifiedChinese();
    const std::u16string name = product.InLanguage(LanguageSettingOf(&LanguageRow::DisplayName), language);
    const std::u16string version = product.Value("Version");
    // The parsed numbers fill both fixed version fields below, while the string entries keep the
    // Version text as given.
    const pe::VersionNumbers numbers = pe::ParseVersionNumbers(version);
    const std::u16string role =
        chinese ? (uninstaller ? u" 卸载程序" : u" 安装程序") : (uninstaller ? u" Uninstall" : u" Setup");
    const Setting copyright = language.Copyright ? *language.Copyright : *English().Copyright;
    pe::VersionInfo info{numbers, numbers, language.ResourceLanguage, {}};
    info.Strings = {
        {u"CompanyName", product.InLanguage(LanguageSettingOf(&LanguageRow::Publisher), language)},
        {u"FileDescription", name + role},
        {u"FileVersion", version},
        {u"LegalCopyright", product.Value(SettingOf(copyright).Key)},
        {u"ProductName", name},
        {u"ProductVersion", version},
    };
    return pe::VersionInfoResource(info);
}

}  // namespace

std::vector<pe::Resource> UninstallerResources(const ProductFolder& product, std::string fileList) {
    using pe::ResourceId;
    std::vector<pe::Resource> resources;
    // The uninstaller's assembly name ends in ".Uninstall", which keeps it apart from the
    // installer's ".Setup".
    resources.push_back({ResourceId::Number(pe::rtManifest), ResourceId::Number(1), kResourceLanguage,
                         ProgramManifest(product.Value("ExeName"), "Uninstall", product.Scope())});
    AddStrings(product, resources);
    resources.push_back(VersionResource(product, true));
    // Only art marked InUninstaller goes in; the art is not checked with Has, so product.Bytes
    // must supply it.
    for (const ArtFile& art : kArtFiles) {
        if (!art.InUninstaller) continue;
        // Icons here are numbered from 1, because the uninstaller is its own program with its own
        // icon numbers.
        for (pe::Resource& r :
             pe::IconGroupResources(ResourceId::Named(art.ResourceName), product.Bytes(art), 1, kResourceLanguage))
            resources.push_back(std::move(r));
    }
    // The file list goes in last and is moved, since the caller gives up its copy.
    resources.push_back({ResourceId::Named(kStpResourceType), ResourceId::Named(kFileListResource), kResourceLanguage,
                         std::move(fileList)});
    return resources;
}

std::vector<pe::Resource> InstallerResources(const ProductFolder& product, std::string package) {
    using pe::Resource;
    using pe::ResourceId;
    std::vector<Resource> resources;
    resources.push_back({ResourceId::Number(pe::rtManifest), ResourceId::Number(1), kResourceLanguage,
                         ProgramManifest(product.Value("ExeName"), "Setup", product.Scope())});
    AddStrings(product, resources);
    resources.push_back(VersionResource(product, false));
    // A setting given as a file goes in byte for byte under kStpTextType, named by the setting's
    // Resource; settings the product did not give as files are skipped.
    for (const SettingRow& setting : kSettings)
        if (setting.Resource && product.FileBytes.count(setting.Key))
            resources.push_back({ResourceId::Named(kStpTextType), ResourceId::Named(setting.Resource),
                                 kResourceLanguage, product.FileBytes.at(setting.Key)});
    // Only license-file settings are copied, one resource per language that has a file, named by
    // LicenseResourceName.
    for (const LanguageSettingRow& setting : kLanguageSettings)
        for (const LanguageRow& language : kLanguages)
            if (setting.Check == SettingCheck::LicenseFile && product.FileBytes.count(LanguageKey(setting, language)))
                resources.push_back({ResourceId::Named(kStpTextType), ResourceId::Named(LicenseResourceName(language)),
                                     kResourceLanguage, product.FileBytes.at(LanguageKey(setting, language))});

    // Icons are numbered from 1 across both groups, as a resource compiler numbers them.
    std::uint16_t nextIcon = 1;
    for (const ArtFile& art : kArtFiles) {
        // Art the product does not have adds no resource, and it uses no icon numbers.
        if (!product.Has(art)) continue;
        const std::string& bytes = product.Bytes(art);
        const ResourceId name = ResourceId::Named(art.ResourceName);
        switch (art.Kind) {
        case ArtKind::Jpeg:
            // JPEG art is stored unchanged as RT_RCDATA, while bitmaps below pass through
            // BitmapResourceData first.
            resources.push_back({ResourceId::Number(pe::rtRcData), name, kResourceLanguage, bytes});
            break;
        case ArtKind::Bitmap:
            resources.push_back(
                {ResourceId::Number(pe::rtBitmap), name, kResourceLanguage, pe::BitmapResourceData(bytes)});
            break;
        case ArtKind::Icon:
            for (Resource& r : pe::IconGroupResources(name, bytes, nextIcon, kResourceLanguage)) {
                // Only the RT_ICON images advance the counter, not the group: a first icon file
                // with three images takes 1 to 3, and the next starts at 4.
                if (r.Type == ResourceId::Number(pe::rtIcon)) ++nextIcon;
                resources.push_back(std::move(r));
            }
            break;
        }
    }
    // The package goes last, moved out of the argument.
    resources.push_back({ResourceId::Named(kStpResourceType), ResourceId::Named(kPackageResource), kResourceLanguage,
                         std::move(package)});
    return resources;
}

}  // namespace stp::tool
