// The Windows locales whose ANSI code page is one the portable build knows
// beyond 1252, by lower-case name, as Wine 8 lists them
// (EnumSystemLocalesEx, LOCALE_IDEFAULTANSICODEPAGE). Locales Wine gives no
// locale identifier of their own (such as ru-UA) are left out: Wine does
// not take them as the system locale and falls back to en-US, code page
// 1252. The win32 tests check the list against the service.
#pragma once

namespace inisections {

struct LocaleCodePage {
  const char* name;
  unsigned short codePage;
};

inline constexpr LocaleCodePage kLocaleCodePages[] = {
    {"ar", 1256},         {"ar-ae", 1256},      {"ar-bh", 1256},      {"ar-dz", 1256},
    {"ar-eg", 1256},      {"ar-iq", 1256},      {"ar-jo", 1256},      {"ar-kw", 1256},
    {"ar-lb", 1256},      {"ar-ly", 1256},      {"ar-ma", 1256},      {"ar-om", 1256},
    {"ar-qa", 1256},      {"ar-sa", 1256},      {"ar-sy", 1256},      {"ar-tn", 1256},
    {"ar-ye", 1256},      {"az", 1254},         {"az-cyrl", 1251},    {"az-cyrl-az", 1251},
    {"az-latn", 1254},    {"az-latn-az", 1254}, {"ba", 1251},         {"ba-ru", 1251},
    {"be", 1251},         {"be-by", 1251},      {"bg", 1251},         {"bg-bg", 1251},
    {"bs", 1250},         {"bs-cyrl", 1251},    {"bs-cyrl-ba", 1251}, {"bs-latn", 1250},
    {"bs-latn-ba", 1250}, {"cs", 1250},         {"cs-cz", 1250},      {"el", 1253},
    {"el-gr", 1253},      {"et", 1257},         {"et-ee", 1257},      {"fa", 1256},
    {"fa-ir", 1256},      {"he", 1255},         {"he-il", 1255},      {"hr", 1250},
    {"hr-ba", 1250},      {"hr-hr", 1250},      {"hu", 1250},         {"hu-hu", 1250},
    {"ja", 932},          {"ja-jp", 932},       {"ko", 949},          {"ko-kr", 949},
    {"ku", 1256},         {"ku-arab", 1256},    {"ku-arab-iq", 1256}, {"ky", 1251},
    {"ky-kg", 1251},      {"lt", 1257},         {"lt-lt", 1257},      {"lv", 1257},
    {"lv-lv", 1257},      {"mk", 1251},         {"mk-mk", 1251},      {"mn", 1251},
    {"mn-cyrl", 1251},    {"mn-mn", 1251},      {"pa-arab", 1256},    {"pa-arab-pk", 1256},
    {"pl", 1250},         {"pl-pl", 1250},      {"prs", 1256},        {"prs-af", 1256},
    {"ro", 1250},         {"ro-md", 1250},      {"ro-ro", 1250},      {"ru", 1251},
    {"ru-md", 1251},      {"ru-ru", 1251},      {"sah", 1251},        {"sah-ru", 1251},
    {"sd", 1256},         {"sd-arab", 1256},    {"sd-arab-pk", 1256}, {"sk", 1250},
    {"sk-sk", 1250},      {"sl", 1250},         {"sl-si", 1250},      {"sq", 1250},
    {"sq-al", 1250},      {"sr", 1250},         {"sr-cyrl", 1251},    {"sr-cyrl-ba", 1251},
    {"sr-cyrl-me", 1251}, {"sr-cyrl-rs", 1251}, {"sr-latn", 1250},    {"sr-latn-ba", 1250},
    {"sr-latn-me", 1250}, {"sr-latn-rs", 1250}, {"tg", 1251},         {"tg-cyrl", 1251},
    {"tg-cyrl-tj", 1251}, {"th", 874},          {"th-th", 874},       {"tk", 1250},
    {"tk-tm", 1250},      {"tr", 1254},         {"tr-tr", 1254},      {"tt", 1251},
    {"tt-ru", 1251},      {"ug", 1256},         {"ug-cn", 1256},      {"uk", 1251},
    {"uk-ua", 1251},      {"ur", 1256},         {"ur-in", 1256},      {"ur-pk", 1256},
    {"uz", 1254},         {"uz-cyrl", 1251},    {"uz-cyrl-uz", 1251}, {"uz-latn", 1254},
    {"uz-latn-uz", 1254}, {"vi", 1258},         {"vi-vn", 1258},      {"zh", 936},
    {"zh-cn", 936},       {"zh-hans", 936},     {"zh-hant", 950},     {"zh-hk", 950},
    {"zh-mo", 950},       {"zh-sg", 936},       {"zh-tw", 950},

};

}  // namespace inisections
