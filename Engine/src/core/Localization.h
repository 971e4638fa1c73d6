#pragma once
#include <map>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

namespace QVX {

class CResourceManager;
class CValuesStore;
class IFileSystem;

// The string table: every text shown to the player, by string id, in the current language.
// Texts are UTF-16, ready for the bitmap fonts.
class CLocalization {
public:
    CLocalization() = default;

    // The services Load reads through: the cache for the file, the file system for the
    // language folders, the configuration for "locale".
    void Init(CResourceManager* cache, IFileSystem* fs, const CValuesStore* config);
    // Chooses the language and replaces the table with the file's texts.
    void Load(const std::string& path);

    // The language to answer in: the locale, or "en" when the locale has no
    // "localization/<locale>" folder (folderExists tells).
    template <class FolderExists>
    void ChooseLanguage(const std::string& locale, FolderExists&& folderExists) {
        m_language = folderExists("localization/" + locale) ? locale : std::string("en");
    }
    void SetLanguage(std::string language) { m_language = std::move(language); }
    const std::string& GetLanguage() const { return m_language; }

    // Replaces every text with those of the document's root element, in either format.
    void LoadDocument(const pugi::xml_node& root);
    // Empties the table; every lookup then gives the default text.
    void Clear();

    // The id's text in the current language, or the default text. A "#id" text is
    // followed once and replaced by its final text. Valid until the next load.
    const std::u16string& GetText(const std::string& id);

    const std::u16string& GetDefaultText() const { return m_defaultText; }
    bool HasId(const std::string& id) const { return m_ids.count(id) != 0; }

    // The two readers, on the root element.
    void LoadAttributeTable(const pugi::xml_node& root);
    void LoadSpreadsheet(const pugi::xml_node& root);

private:
    // Says when the file's root is neither of the two formats; the table then stays empty.
    void ReportWrongRoot(const std::string& path, const pugi::xml_node& root);

    CResourceManager* m_cache = nullptr;
    IFileSystem* m_fs = nullptr;
    const CValuesStore* m_config = nullptr;
    // "locale" is read from the configuration once; reloads keep the first value. A
    // configuration without it reads as "en".
    bool m_localeRead = false;
    std::string m_locale;

    std::string m_language;
    std::u16string m_defaultText = u"default_text";
    std::map<std::string, std::vector<std::u16string>> m_texts;
    std::map<std::string, int> m_ids;
    std::map<int, std::string> m_columns;
};

}  // namespace QVX
