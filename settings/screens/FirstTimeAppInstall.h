#pragma once

// The schedules of the engagement prompts, rebuilt by the version handling on a fresh install and
// on every new version, right after the install date was set to now: the newsletter offer's three
// reminder dates (install date + 14, 28 and 42 days) and the share prompt's three dates (+ 14, 28
// and 58 days), none used yet.
class FirstTimeAppInstall {
public:
    static void setUsageDataArray();
    static void setFacebookAlertArray();
};
