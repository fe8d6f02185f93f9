// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { act, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { ALICE } from '../../common/cloud/testing/accounts';
import { WebSwitchSource } from '../../common/cloud/web_switches';
import { FakeBackend } from '../../desktop/testing/fake_backend';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { storage_size_text } from './storage_size';
import { StorageUsage } from './storage_usage';

const KB = 1024;
const MB = 1024 * KB;
const GB = 1024 * MB;

describe('storage sizes', () => {
  it.each([
    [0, '0 MB'],
    [-5, '0 MB'],
    [Number.NaN, '0 MB'],
    [1, '1 KB'],
    [400, '1 KB'],
    [1536, '2 KB'],
    [MB - 1, '1024 KB'],
    [MB, '1 MB'],
    [1.6 * MB, '2 MB'],
    [GB - 1, '1024 MB'],
    [GB, '1 GB'],
    [1.25 * GB, '1.3 GB'],
    [2.04 * GB, '2 GB'],
    [9.94 * GB, '9.9 GB'],
    [9.96 * GB, '10 GB'],
    [10 * GB, '10 GB'],
    [12.6 * GB, '13 GB'],
  ])('%d bytes read %s', (bytes, text) => expect(storage_size_text(bytes)).toBe(text));
});

const UNANSWERED = Symbol('unanswered');

function draw(answer: unknown, switches: unknown = {}) {
  const opened: string[] = [];
  const backend = new FakeBackend();
  if (answer !== UNANSWERED) backend.answer('storage:usage', answer);
  render_in_main_window(<StorageUsage />, {
    cloud: {
      status: 'signedIn',
      account: ALICE,
      client: backend,
      convexAuth: 'authenticated',
      settings: { webUrl: 'https://app.test', convexUrl: 'https://backend.test', organizations: false },
      switches: new WebSwitchSource(async () => (switches === null ? { ok: false, json: async () => null } : { ok: true, json: async () => switches })),
      openWeb: (path) => opened.push(path),
    },
  });
  return { backend, opened };
}

const rows = () => [...document.querySelectorAll('[data-storage-row]')].map((row) => row.textContent);

describe('StorageUsage', { timeout: 30_000 }, () => {
  it('shows the total and the kinds that hold something, and opens the web storage page', async () => {
    const { opened } = draw({ totalBytes: 3 * GB, videoBytes: 0, editingBytes: 2 * GB, screenshotBytes: 5 * MB, sopImageBytes: 0, mediaBytes: 'lots' });
    expect(await screen.findByRole('heading', { name: 'Storage used' })).toBeTruthy();
    expect(document.querySelector('[data-storage-total]')?.textContent).toBe('3 GB');
    expect(rows()).toEqual(['Videos0 MB', 'Editing files2 GB', 'Screenshots5 MB']);
    expect(screen.getByText('Desktop recordings keep their editing files on this computer; only the published video is uploaded.')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Storage on Vantorix' }));
    expect(opened).toEqual(['/settings/storage']);
  });

  it('shows it also when the web application could not be asked (the switch is lenient)', async () => {
    draw({ totalBytes: 10 }, null);
    expect(await screen.findByRole('heading', { name: 'Storage used' })).toBeTruthy();
  });

  it.each<[string, unknown, unknown]>([
    ['the web application turned it off', { totalBytes: 1 }, { storageUsage: false }],
    ['the query fails', new Error('storage:usage is down'), {}],
  ])('shows nothing when %s', async (_case, answer, switches) => {
    const { backend } = draw(answer, switches);
    await act(() => new Promise((done) => setTimeout(done, 10)));
    expect(document.querySelector('[data-storage-usage]')).toBeNull();
    if ((switches as Record<string, unknown>).storageUsage === false) expect(backend.watching('storage:usage')).toBe(0);
  });

  it('shows nothing until the answer arrives', async () => {
    const { backend } = draw(UNANSWERED);
    await waitFor(() => expect(backend.watching('storage:usage')).toBe(1));
    expect(document.querySelector('[data-storage-usage]')).toBeNull();
    act(() => backend.push('storage:usage', { totalBytes: 2 * MB }));
    expect(document.querySelector('[data-storage-total]')?.textContent).toBe('2 MB');
  });
});
