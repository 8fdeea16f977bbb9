# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless Chromium for the page tests, the same for each of them.

The flags keep a machine without a network quiet (no background fetches, no
updates, no sync), and --no-sandbox is given only when running as root, where
Chromium will not start without it.
"""
import os
import shutil

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service


def start_chromium(profile_dir, script_timeout_s, accept_languages=None):
    """A new headless Chromium with an empty profile in profile_dir."""
    o = Options()
    o.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    if accept_languages is not None:
        o.add_experimental_option("prefs", {"intl.accept_languages": accept_languages})
    for a in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
              "--disable-background-networking", "--disable-component-update",
              "--disable-sync", "--window-size=1024,800", "--user-data-dir=" + profile_dir]:
        o.add_argument(a)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=o)
    driver.set_script_timeout(script_timeout_s)
    return driver


def browser_language(driver, accept):
    """The languages the browser asks for from now on (navigator.languages)."""
    driver.execute_cdp_cmd("Emulation.setUserAgentOverride",
                           {"userAgent": driver.execute_script("return navigator.userAgent"),
                            "acceptLanguage": accept})
