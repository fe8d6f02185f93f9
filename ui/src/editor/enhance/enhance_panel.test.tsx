// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { signed_in_cloud } from '../../common/cloud/testing/signed_in';
import { project_fixture } from '../../common/project/testing/project_fixture';
import { FakeBackend } from '../../desktop/testing/fake_backend';
import { FakeCore } from '../../desktop/testing/fake_core';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { enhance_site_state, interactive_element, NOT_A_WEB_ADDRESS, site_host } from './enhance_model';
import { EnhancePanel } from './enhance_panel';

const CLOUD = { videoId: 'cv1', shareUrl: 'https://app.test/v/t', server: 'https://app.test', editRevision: 0, uploadedAt: 1 };

function draw(core: FakeCore, cloud: Record<string, unknown> | null, signedIn = true) {
  const project = project_fixture({ id: 'p1', cloud });
  render_in_main_window(<EnhancePanel project={project} clicks={[]} durationMs={60_000} editedPlayheadMs={() => 12_000} editedDurationMs={50_000} onZoomEffects={() => undefined} captions={{ versionId: null, title: 'Demo', captions: null, onCaptions: () => undefined }} />, {
    core,
    cloud: signedIn ? signed_in_cloud(new FakeBackend()) : { status: 'signedOut', settings: { webUrl: 'https://app.test', convexUrl: 'https://b.test', organizations: false } },
  });
}

describe('the enhance tool', { timeout: 30_000 }, () => {
  it.each<[string, Record<string, unknown> | null, boolean, string]>([
    ['signed out', CLOUD, false, 'Sign in to Vantorix'],
    ['not shared', null, true, 'Upload to Vantorix to use this'],
    ['shared elsewhere', { ...CLOUD, server: 'https://other.test' }, true, 'Shared to another site'],
  ])('shows its card %s and asks nothing', async (_, cloud, signedIn, title) => {
    const core = new FakeCore({ enhance_call: () => [] });
    draw(core, cloud, signedIn);
    expect((await screen.findAllByText(title)).length).toBeGreaterThan(0);
    expect(core.calls.filter((call) => call.command === 'enhance_call')).toEqual([]);
  });

  it('loads the four lists at once, adds a chapter at the playhead, and refuses a CTA off the web', async () => {
    const core = new FakeCore({ enhance_call: (args) => (args.call === 'listInteractiveElements' ? [{ _id: 'e1', kind: 'chapter', label: 'Intro', clicks: 2 }] : args.call === 'saveInteractiveElement' ? { elementId: 'e2' } : []) });
    draw(core, CLOUD);
    expect(await screen.findByText('chapter: Intro')).toBeTruthy();
    expect(core.calls.slice(0, 4).map((call) => call.args.call)).toEqual(['listInteractiveElements', 'listDocuments', 'listTaskProposals', 'listTasks']);
    await userEvent.type(screen.getByRole('textbox', { name: 'Chapter title' }), 'Checkout');
    await userEvent.click(screen.getAllByRole('button', { name: 'Add at playhead' })[0]!);
    await waitFor(() => expect(core.calls.find((call) => call.args.call === 'saveInteractiveElement')?.args).toEqual({ id: 'p1', call: 'saveInteractiveElement', args: { kind: 'chapter', startMs: 12_000, endMs: 12_500, label: 'Checkout', x: 0.5, y: 0.5, width: 0.4, height: 0.12, required: false } }));
    expect(await screen.findByText('Chapter added')).toBeTruthy();
    await userEvent.click(screen.getByRole('radio', { name: 'CTA' }));
    await userEvent.type(screen.getByRole('textbox', { name: 'Button label' }), 'Buy now');
    await userEvent.type(screen.getByRole('textbox', { name: 'Destination URL (https://…)' }), 'javascript:alert(1)');
    await userEvent.click(screen.getAllByRole('button', { name: 'Add at playhead' })[0]!);
    expect(await screen.findByText(NOT_A_WEB_ADDRESS)).toBeTruthy();
    expect(core.calls.filter((call) => call.args.call === 'saveInteractiveElement')).toHaveLength(1);
  });
});

describe('enhance rules', () => {
  it.each([
    ['cta', 'https://shop.test/buy?x=1', { url: 'https://shop.test/buy?x=1', y: 0.75, endMs: 17_000 }],
    ['hotspot', 'ftp://files.test', NOT_A_WEB_ADDRESS],
    ['hotspot', 'data:text/html,<b>hi</b>', NOT_A_WEB_ADDRESS],
    ['poll', ' Yes , No ,, Maybe', { options: ['Yes', 'No', 'Maybe'] }],
    ['chapter', '', { endMs: 12_500, y: 0.5 }],
  ] as const)('a %s with %j', (kind, extra, expected) => {
    const made = interactive_element(kind, ' Label ', extra, 12_000, 60_000);
    if (typeof expected === 'string') expect(made).toBe(expected);
    else expect(made).toMatchObject({ label: 'Label', startMs: 12_000, ...expected });
  });

  it('ends an element at the end of the video, and reads where the copy stands', () => {
    expect(interactive_element('cta', 'Go', 'https://x.test', 58_000, 60_000)).toMatchObject({ startMs: 58_000, endMs: 60_000 });
    expect(enhance_site_state(true, 'https://app.test///', 'https://app.test')).toBe('onSite');
    expect([site_host('https://app.test/'), site_host('')]).toEqual(['app.test', 'Vantorix']);
  });
});
