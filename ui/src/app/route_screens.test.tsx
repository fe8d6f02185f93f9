// @vitest-environment jsdom
import '../common/testing/dom_setup';
import { waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { route_screen } from './route_screens';
import type { Route } from '../desktop/router/route';
import { useRoute } from '../desktop/router/router_context';
import { render_in_main_window } from '../desktop/testing/frame_harness';

// The shipped build's flags: the library has its SOP type and its media shelf.
vi.mock('../desktop/app_config', async (original) => {
  const actual = await original<typeof import('../desktop/app_config')>();
  return { ...actual, app_config: { ...actual.app_config, features: { ...actual.app_config.features, sop: true, mediaOverlays: true } } };
});

function CurrentScreen() {
  return <>{route_screen(useRoute()).element}</>;
}

describe('route_screen', () => {
  it.each<[Route, boolean]>([
    [{ name: 'editor', id: 'p1' }, false],
    [{ name: 'sop', id: 's1' }, false],
    [{ name: 'guide', id: 'g1' }, false],
    [{ name: 'agencyVideo', id: 'v1' }, false],
    [{ name: 'settings' }, false],
    [{ name: 'library' }, true],
    [{ name: 'screenshots' }, true],
    [{ name: 'transcripts' }, true],
    [{ name: 'analytics' }, true],
    [{ name: 'admin' }, true],
    [{ name: 'bugReport', id: 'b1' }, true],
  ])('%j is drawn in the frame: %j', (route, inFrame) => {
    expect(route_screen(route).inFrame).toBe(inFrame);
  });

  it.each<[string, Route, Route, boolean]>([
    ['the same project', { name: 'editor', id: 'p1' }, { name: 'editor', id: 'p1', view: 'export' }, true],
    ['no version and "main"', { name: 'editor', id: 'p1' }, { name: 'editor', id: 'p1', version: 'main' }, true],
    ['another version', { name: 'editor', id: 'p1' }, { name: 'editor', id: 'p1', version: 'v-abcdef' }, false],
    ['another project', { name: 'editor', id: 'p1' }, { name: 'editor', id: 'p2' }, false],
    ['another settings section', { name: 'settings', section: 'about' }, { name: 'settings' }, true],
    ['another library type', { name: 'library' }, { name: 'screenshots' }, false],
    ['the media shelf', { name: 'library' }, { name: 'media' }, false],
    ['another bug report', { name: 'bugReport', id: 'a' }, { name: 'bugReport', id: 'b' }, false],
    ['the same bug report with another query', { name: 'bugReport', id: 'a' }, { name: 'bugReport', id: 'a', query: 'x=1' }, true],
    ['another guide draft', { name: 'sop', id: 'a' }, { name: 'sop', id: 'b' }, false],
  ])('%s keeps the screen: %j', (_, before, after, kept) => {
    expect(route_screen(before).key === route_screen(after).key).toBe(kept);
  });
});

describe('the library types', { timeout: 30_000 }, () => {
  it.each<[Route, string]>([
    [{ name: 'screenshots' }, 'screenshots'],
    [{ name: 'sops' }, 'sops'],
    [{ name: 'media' }, 'media'],
    [{ name: 'library' }, 'all'],
  ])('%j opens the library on the tab %j', async (route, tab) => {
    render_in_main_window(<CurrentScreen />, { route });
    await waitFor(() => expect(document.querySelector('[data-screen="library"]')?.getAttribute('data-library-tab')).toBe(tab));
  });
});
