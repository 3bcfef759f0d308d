/*
 * Gives the modes their letters in one pass over the names, so earlier modes choose first. Each
 * name is split into candidate letters, word starts ahead of the rest, and the first acceptable
 * one is marked as taken in lower case.
 */
#include "mode_letters.h"

#include "utf8_characters.h"

#include <algorithm>

namespace {

// Latin, Latin-1 and Cyrillic letters: what names written in Windows-1251 hold.
bool isLetter(char32_t code) {
    // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the Latin-1
    // letters.
    return (code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z') ||
           (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7) ||
           (code >= 0x400 && code <= 0x52F);
}

char32_t lowerCase(char32_t code) {
    if ((code >= U'A' && code <= U'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7) ||
        (code >= 0x410 && code <= 0x42F))
        return code + 0x20;
    // These capitals lie 0x50 below their small letters, not 0x20: U+0401 becomes U+0451.
    if (code >= 0x400 && code <= 0x40F)
        return code + 0x50;
    return code;
}

// The letters of a name in the order they are tried: the first letter of each word, then the
// others.
std::vector<Character> candidatesOf(std::string_view name) {
    std::vector<Character> wordStarts;
    std::vector<Character> others;
    bool inWord = false;
    for (const Character& character : charactersOf(name)) {
        const bool letter = isLetter(character.code);
        if (letter)
            (inWord ? others : wordStarts).push_back(character);
        // Anything that is not a letter ends a word, so a digit or hyphen makes the next letter a
        // word start.
        inWord = letter;
    }
    wordStarts.insert(wordStarts.end(), others.begin(), others.end());
    return wordStarts;
}

} // namespace

std::vector<std::string> modeLetters(const std::vector<std::string>& names,
                                     const std::vector<std::string>& reserved) {
    std::vector<char32_t> taken;
    std::vector<std::string> letters;
    const auto isFree = [&taken](char32_t code) {
        return std::find(taken.begin(), taken.end(), lowerCase(code)) == taken.end();
    };
    const auto isReserved = [&reserved](std::string_view bytes) {
        return std::find(reserved.begin(), reserved.end(), bytes) != reserved.end();
    };
    for (const std::string& name : names) {
        std::string letter;
        for (const Character& candidate : candidatesOf(name)) {
            // "Day", "Day off" and "Duty" get D, o and u: the second name finds D taken and goes
            // on to its next word, the third to its second letter.
            if (isFree(candidate.code) && !isReserved(candidate.bytes)) {
                letter = candidate.bytes;
                taken.push_back(lowerCase(candidate.code));
                break;
            }
        }
        for (char latin = 'A'; letter.empty(); ++latin) {
            if (isFree(static_cast<char32_t>(latin))) {
                letter = std::string(1, latin);
                taken.push_back(lowerCase(static_cast<char32_t>(latin)));
            }
        }
        letters.push_back(letter);
    }
    return letters;
}
