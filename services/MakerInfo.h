#pragma once
// The maker's name and addresses shown by the information forms.

namespace maker {
inline constexpr const char* CompanyName = "Mirsol Yazılım";
inline constexpr const char* Site = "www.mirsol.example";
inline constexpr const char* DownloadPage = "https://www.mirsol.example/indir/pelorin";
inline constexpr const char* Phone = "0 (212) 555 01 23";
inline constexpr const char* Mail = "destek@mirsol.example";
inline constexpr const char* Address = "Örnek Mah. Deneme Sok. No: 1\nKadıköy / İSTANBUL";
} // namespace maker
