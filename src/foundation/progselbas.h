#pragma once
// The edition set-up and the step catalogue.
namespace progselbas {
// Region title and the two edition switches; once, from the settings loader.
void InitRegion();
// Step count, qualifying step, step names and enabled flags; at every
// sign-in.  Then shows the step menu "seisekitime1".
void InitStepCatalogue();
// The catalogue part of InitStepCatalogue without showing the step menu.
void SetStepCatalogue();
}
