// @vitest-environment jsdom
import '../../../common/testing/dom_setup';
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { project_fixture } from '../../../common/project/testing/project_fixture';
import { FakeCore } from '../../../desktop/testing/fake_core';
import { render_in_main_window } from '../../../desktop/testing/frame_harness';
import { normalize_edit_state } from '../../../edit_model/state/edit_state_normalize';
import type { ExportDestinations } from '../destinations/export_destinations';
import { ExportPage } from './export_page';

const CHROMIUM = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36';

function destinations(): ExportDestinations {
  const refuse = async () => Promise.reject(new Error('not in this test'));
  return {
    folder: { label: 'Project folder', note: 'Saved in this recording’s exports folder.', save: refuse, choose: async () => null, saveTo: refuse, reveal: () => undefined },
    cloud: { label: 'Vantorix library', note: 'Each format becomes its own video in your library.', upload: refuse },
    saveGif: refuse,
    guard: { setBusy: () => undefined, onCloseRequested: async () => () => undefined, closeWindow: async () => undefined },
  };
}

function draw_page() {
  const project = project_fixture();
  const source = {
    project,
    editState: normalize_edit_state({ outputAspect: '16:9' }, 10_000, false),
    zoomEffects: [],
    durationMs: 10_000,
    hasCameraLayer: false,
    cursorSamples: [],
    captions: null,
  };
  return render_in_main_window(
    <ExportPage source={source} version={null} destinations={destinations()} directEncoding={false} fileAddress={(path) => path} save={async () => undefined} onBack={() => undefined} />,
    { core: new FakeCore({ update_version: () => null }) },
  );
}

/** A web view that records canvases in real time as WebM. */
function recorder_present() {
  vi.spyOn(window.navigator, 'userAgent', 'get').mockReturnValue(CHROMIUM);
  vi.stubGlobal('MediaRecorder', class { static isTypeSupported = (type: string) => type.startsWith('video/webm'); });
  Object.defineProperty(HTMLCanvasElement.prototype, 'captureStream', { value: () => null, configurable: true });
}

const summary = () => document.querySelector('[data-export-summary] p')?.textContent;

describe('the export page of a build that records every export in real time', { timeout: 30_000 }, () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
    delete (HTMLCanvasElement.prototype as { captureStream?: unknown }).captureStream;
    window.localStorage.clear();
  });

  it('offers the plain size choice and a GIF of each shape in place of the formats, and records as the recorder does', async () => {
    recorder_present();
    draw_page();
    expect(screen.queryByRole('group', { name: 'File formats' })).toBeNull();
    const sizes = screen.getByRole('radiogroup', { name: 'Resolution' });
    expect(within(sizes).getAllByRole('radio').map((radio) => radio.textContent)).toEqual(['Full resolution', '1080p', '720p']);
    expect(within(sizes).getByRole('radio', { name: 'Full resolution' }).getAttribute('aria-checked')).toBe('true');
    expect(summary()).toBe('1 file: YouTube 16:9 WebM');
    expect(document.querySelector('[data-estimate]')?.textContent).toMatch(/^Each file is recorded in real time as WebM\. About \d+(\.\d)? MB\.$/);

    await userEvent.click(screen.getByLabelText('Also make an animated GIF of each shape'));
    await userEvent.click(screen.getByLabelText('Vertical 9:16'));
    expect(summary()).toBe('4 files: YouTube 16:9 WebM, YouTube 16:9 GIF, Reels 9:16 WebM, Reels 9:16 GIF');
    expect(screen.getByRole('button', { name: 'Export 4 files' }).hasAttribute('disabled')).toBe(false);
    // The GIF's own width and frame rate are offered once GIFs are on.
    expect(screen.getByRole('radiogroup', { name: 'GIF width' })).toBeTruthy();

    await userEvent.click(within(sizes).getByRole('radio', { name: '720p' }));
    await waitFor(() => expect(JSON.parse(window.localStorage.getItem('vantorix.export-settings.v1') ?? '{}')).toMatchObject({ formats: ['mp4'] }));
    expect(within(sizes).getByRole('radio', { name: '720p' }).getAttribute('aria-checked')).toBe('true');
  });

  it('cannot start where the web view cannot record, and says why', () => {
    draw_page();
    const reason = 'This browser does not support MediaRecorder export.';
    expect(document.querySelector('[data-export-blocked]')?.textContent).toBe(reason);
    expect(screen.getByRole('button', { name: 'Export 1 file' }).hasAttribute('disabled')).toBe(true);
    const gif = screen.getByLabelText('Also make an animated GIF of each shape') as HTMLInputElement;
    expect(gif.disabled).toBe(true);
    expect(screen.getAllByText(reason).length).toBeGreaterThan(1);
  });
});
