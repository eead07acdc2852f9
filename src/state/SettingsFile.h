#pragma once

// Whether analysis views read their settings from "pel.dat" when they are
// made and write them back when they close. On unless turned off; batch
// work that must leave the user's settings alone turns it off, and views
// then start from the defaults and write nothing (nor the channel table).
void SetSettingsFileInUse(bool inUse);
