#pragma once

// The product's name and the version shown by the splash, the about box and the updater.
inline constexpr char productName[] = "Zavizov";
inline constexpr char programVersion[] = "2.1.2.367";
// The web site that the system menu and the about box open.
inline constexpr char productHomepage[] = "https://zavizov.example.org/";
