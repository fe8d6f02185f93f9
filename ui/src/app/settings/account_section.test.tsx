// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ALICE } from '../../common/cloud/testing/accounts';
import { FakeBackend } from '../../desktop/testing/fake_backend';
import { FakeCore } from '../../desktop/testing/fake_core';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { SettingsScreen } from './settings_screen';

afterEach(() => vi.restoreAllMocks());

describe('Settings opened at the storage block', { timeout: 30_000 }, () => {
  it('scrolls to the block once the signed-in account brings it, and marks Account as current', async () => {
    const scrolled: string[] = [];
    vi.spyOn(Element.prototype, 'scrollIntoView').mockImplementation(function (this: Element) {
      scrolled.push(this.id);
    });
    const core = new FakeCore({ get_settings: () => ({ webUrl: 'https://app.test', convexUrl: 'https://backend.test', organizations: false }), library_dir: () => '/library' });
    const backend = new FakeBackend().answer('storage:usage', { totalBytes: 5 * 1024 * 1024 });
    const { setCloud } = render_in_main_window(<SettingsScreen section="storage" />, { core, cloud: { status: 'checking' } });
    expect(document.querySelector('#settings-storage')).toBeNull();
    expect(document.querySelector('[data-settings-nav="account"]')?.getAttribute('aria-current')).toBe('true');

    act(() => setCloud({ status: 'signedIn', account: ALICE, client: backend, convexAuth: 'authenticated', settings: { webUrl: 'https://app.test', convexUrl: 'https://backend.test', organizations: false } }));
    await waitFor(() => expect(document.querySelector('#settings-storage [data-storage-total]')?.textContent).toBe('5 MB'));
    expect(scrolled.at(-1)).toBe('settings-storage');
  });
});
