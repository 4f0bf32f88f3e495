#pragma once
// Makes every screen of the program known by name, so that lower layers can
// open higher screens ("MainFrm", "seisekitime1", …) without including them.
void registerForms();
