/*
 * Holds the game's words in Turkish and English and picks between them by one process-wide current
 * language. A Text value is used directly as an index into a fixed table, so the order of the
 * table must match the order of the enum. chooseLanguage only works out a language from a setting
 * and a system code; it takes effect once a caller hands the result to setLanguage. Lookups return
 * references into the table, and a change of language affects later lookups, not strings already
 * copied out.
 */
#include "Texts.h"

#include <cstddef>
#include <type_traits>

namespace roket {

namespace {

// Both strings of an entry carry the same placeholders, such as {n}, {m} or {d}. Lookups return
// them unfilled, so a placeholder renamed in one language would no longer match the other.
struct Entry {
    std::string turkish;
    std::string english;
};

// Works as the number of texts only while Count stands last in Text and the values before it run
// from 0 without gaps.
constexpr std::size_t kTextCount = static_cast<std::size_t>(Text::Count);

// In the order of Text. Its length is the list's own, tied to Text below: an array of Text::Count
// would take a short list and fill the rest with empty words.
const Entry (&table())[kTextCount] {
    // Built on the first lookup and kept until the program ends, which lets text() hand out
    // references instead of copies. The array has no written length, so the compiler counts the
    // entries for the check below.
    static const Entry entries[] = {
        {"SKOR", "SCORE"},
        {"EN YÜKSEK", "BEST"},
        {"SON SKOR", "LAST SCORE"},
        {"ALTIN", "COINS"},
        {"DURAKLATILDI", "PAUSED"},
        {"DEVAM", "RESUME"},
        {"YENİDEN", "RESTART"},
        {"MENÜ", "MENU"},
        {"OYUN BİTTİ", "GAME OVER"},
        {"OYNA", "PLAY"},
        {"MAĞAZA", "SHOP"},
        {"SEÇ", "SELECT"},
        {"SEÇİLDİ", "SELECTED"},
        {"SATIN AL", "BUY"},
        {"MÜZİK", "MUSIC"},
        {"SES", "SOUND"},
        {"AÇIK", "ON"},
        {"KAPALI", "OFF"},
        {"AYARLAR", "SETTINGS"},
        {"GERİ", "BACK"},
        {"İNTERNET YOK", "NO INTERNET"},
        {"Reklamlar ve hediye kapalı", "Adverts and gifts are off"},
        {"İnternet yok: reklamlar ve hediye kapalı", "No internet: adverts and gifts are off"},
        {"İNTERNET GEREKLİ", "NEEDS THE INTERNET"},
        {"2X ALTIN", "2X COINS"},
        {"REKLAM İZLE", "WATCH AN AD"},
        {"HEDİYE", "GIFT"},
        {"YÜKLENİYOR", "LOADING"},
        {"YENİ REKOR", "NEW BEST"},
        {"Bekle: merdiven bitince bas", "Wait: tap as the ladder ends"},
        {"KARAKTERLER", "CHARACTERS"},
        {"VERİLERİ SIFIRLA", "RESET DATA"},
        {"HER ŞEY SİLİNSİN Mİ?", "DELETE EVERYTHING?"},
        {"Tüm altınların ve", "All your coins and"},
        {"karakterlerin silinecek.", "characters will be lost."},
        {"SİL", "DELETE"},
        {"VAZGEÇ", "CANCEL"},
        {"REKLAM", "AD"},
        {"Roketten rokete atla, yıldızlara tırman!", "Leap from rocket to rocket, climb to the stars!"},
        {"Ödül {n} sn sonra", "Reward in {n} s"},
        {"Ödül kazanıldı!", "Reward earned!"},
        {"KAPAT", "CLOSE"},
        {"PARKUR", "COURSE"},
        {"Kaydırarak gez, iki parmakla yakınlaştır", "Drag to look around, pinch or scroll to zoom"},
        {"ZİRVE", "PEAK"},
        {"Meteor! Halka yeşilken atla", "Meteor! Jump on green"},
        {"Meteor geçti", "The meteor is past"},
        {"ERKEN!", "TOO EARLY!"},
        {"İLERLEME", "PROGRESS"},
        {"ROZETLER", "BADGES"},
        {"Oyunlar", "Runs"},
        {"Toplam yükseklik", "Total height"},
        {"Toplanan altın", "Coins collected"},
        {"Kaçılan meteor", "Meteors dodged"},
        {"En iyi oyun", "Best run"},
        {"Son 10 ortalaması", "Average of last 10"},
        {"ROZET: ", "BADGE: "},
        {"YENİ REKOR!", "NEW BEST!"},
        {"SON OYUN", "LAST RUN"},
        {"Düştün", "You fell"},
        {"Meteor çarptı", "Hit by a meteor"},
        {"Rozet: ", "Badges: "},
        {"Bu oyunda rozet yok", "No badge this run"},
        {"Rekora {d} m kaldı", "{d} m short of your best"},
        {"Rekoru {d} m geçtin", "{d} m past your old best"},
        {"İlk rekorun!", "Your first best!"},
        {"{n} ALTIN EKSİK", "{n} COINS SHORT"},
        {"TİTREŞİM", "VIBRATION"},
        {"PAYLAŞ", "SHARE"},
        {"Roket'te {m} m tırmandım", "I climbed {m} m in Roket"},
        {"Şu an reklam yok", "No advert right now"},
        {"ve {n} rozet daha", "and {n} more"},
        {"Rekora kıl payı kaldı", "A hair short of your best"},
        {"Erken bastın: merdiven bitince bas", "Too early: tap as the ladder ends"},
        // The browser's words for a second tab, said of a window.
        {"Roket başka bir pencerede açık.", "Roket is open in another window."},
        {"Burada oyna", "Play here"},
        {"ARKADAŞININ KOŞUSU", "A FRIEND'S RUN"},
        {"{m} m tırmanmış", "Climbed {m} m"},
        {"YARIŞ", "RACE"},
        {"İZLE", "WATCH"},
        {"BAĞLANTI AÇILAMADI", "LINK NOT OPENED"},
        {"Bu bağlantı bir Roket koşusu değil.", "This link is not a Roket run."},
        {"Bağlantı bozuk ya da eksik.", "The link is damaged or cut short."},
        {"Bu koşu oyunun başka bir sürümünden.", "This run is from another version of the game."},
        {"GÜNÜN PARKURU", "DAILY COURSE"},
        {"Bugünün parkuru", "Today's daily course"},
        {"GÜNÜN REKORU", "TODAY'S BEST"},
        {"HAYALET", "GHOST"},
    };
    // A missing or surplus entry stops the build here. Two entries swapped would still pass, and
    // each would then show the other's words, so insert a new entry at the same position as its
    // Text value.
    static_assert(std::extent_v<decltype(entries)> == kTextCount, "one entry for every Text, in its order");
    return entries;
}

// Turkish until setLanguage is called, the same value resetClassWideValues restores.
Language current = Language::Turkish;

}  // namespace

void setLanguage(Language l) { current = l; }
Language language() { return current; }

// The index is not range-checked: id must name a real text, and Text::Count itself would point one
// past the last entry. Any language other than English reads the Turkish column.
const std::string& text(Text id, Language l) {
    const Entry& e = table()[static_cast<std::size_t>(id)];
    return l == Language::English ? e.english : e.turkish;
}

const std::string& text(Text id) { return text(id, current); }

// An exact "en" or "tr" setting wins over the system. Any other setting, an empty one included,
// leaves the choice to the system code: "tr-TR" gives Turkish, "de-DE" gives English.
Language chooseLanguage(const std::string& setting, const std::string& systemCode) {
    if (setting == "en") return Language::English;
    if (setting == "tr") return Language::Turkish;
    // A code too short to name a language falls back to Turkish. Without this check an empty code
    // would fail the comparison below and come out as English.
    if (systemCode.size() < 2) return Language::Turkish;
    const std::string code = systemCode.substr(0, 2);
    // Only the first two characters count, so a region suffix makes no difference.
    return code == "tr" || code == "TR" ? Language::Turkish : Language::English;
}

}  // namespace roket
