// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { cleanup, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { signed_in_cloud } from '../../common/cloud/testing/signed_in';
import { project_fixture } from '../../common/project/testing/project_fixture';
import { FakeBackend } from '../../desktop/testing/fake_backend';
import { FakeCore } from '../../desktop/testing/fake_core';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import { normalize_edit_state } from '../../edit_model/state/edit_state_normalize';
import { edit_timeline_map } from '../../edit_model/tracks/edit_timeline';
import type { EditorDocument } from '../shell/editor_document';
import { TRANSCRIPT_REQUIRED } from './documents_model';
import { enhance_site_state, interactive_element, NOT_A_WEB_ADDRESS, site_host } from './enhance_model';
import { EnhancePanel } from './enhance_panel';

const CLOUD = { videoId: 'cv1', shareUrl: 'https://app.test/v/t', server: 'https://app.test', editRevision: 0, uploadedAt: 1 };

const STATE = normalize_edit_state({ trim: { startMs: 0, endMs: 50_000 } }, 60_000, false);

interface Drawn {
  readonly edits: EditorDocument[];
  readonly seeks: number[];
}

function draw(core: FakeCore, cloud: Record<string, unknown> | null, signedIn = true, state = STATE): Drawn {
  const project = project_fixture({ id: 'p1', cloud });
  const document: EditorDocument = { editState: state, zoomEffects: [] };
  const drawn: Drawn = { edits: [], seeks: [] };
  render_in_main_window(
    <EnhancePanel
      project={project}
      durationMs={60_000}
      document={document}
      onDocument={(change) => drawn.edits.push(change(drawn.edits.at(-1) ?? document))}
      onProjectChange={() => undefined}
      map={edit_timeline_map(60_000, state.cuts, state.trim)}
      playheadMs={() => 12_000}
      seek={(ms) => drawn.seeks.push(ms)}
      recordingAddress="asset:screen.mp4"
      captions={{ versionId: null, title: 'Demo', captions: null, onCaptions: () => undefined }}
    />,
    {
      core,
      cloud: signedIn ? signed_in_cloud(new FakeBackend()) : { status: 'signedOut', settings: { webUrl: 'https://app.test', convexUrl: 'https://b.test', organizations: false } },
    },
  );
  return drawn;
}

const TRANSCRIPT = { segments: [{ start: 0, end: 3000, text: 'Hello um there' }] };
/** A core whose backend answers `replies` by call name, and empty lists otherwise. */
const core_with = (replies: Record<string, unknown>, transcript: unknown = TRANSCRIPT) =>
  new FakeCore({
    enhance_call: (args) => (typeof args.call === 'string' && args.call in replies ? replies[args.call] : []),
    get_transcript: () => transcript,
    save_caption_track: () => null,
    rename_project: () => null,
    set_project_description: () => null,
    save_export: () => '/library/p1/exports/Checkout.md',
  });
const sent = (core: FakeCore, call: string) => core.calls.filter((one) => one.args.call === call).map((one) => one.args.args);

describe('the enhance tool', { timeout: 30_000 }, () => {
  it.each<[string, Record<string, unknown> | null, boolean, string]>([
    ['signed out', CLOUD, false, 'Sign in to Vantorix'],
    ['not shared', null, true, 'Upload to Vantorix to use this'],
    ['shared elsewhere', { ...CLOUD, server: 'https://other.test' }, true, 'Shared to another site'],
  ])('shows its card %s and asks for nothing of the copy', async (_, cloud, signedIn, title) => {
    const core = new FakeCore({ enhance_call: () => [] });
    draw(core, cloud, signedIn);
    expect((await screen.findAllByText(title)).length).toBeGreaterThan(0);
    // Saved templates belong to the account, not to the copy.
    expect(core.calls.filter((call) => call.command === 'enhance_call').map((call) => call.args.call)).toEqual(signedIn ? ['listTemplates'] : []);
  });

  it('loads the four lists at once, adds a chapter at the playhead, and refuses a CTA off the web', async () => {
    const core = new FakeCore({ enhance_call: (args) => (args.call === 'listInteractiveElements' ? [{ _id: 'e1', kind: 'chapter', label: 'Intro', clicks: 2 }] : args.call === 'saveInteractiveElement' ? { elementId: 'e2' } : []) });
    draw(core, CLOUD);
    expect(await screen.findByText('chapter: Intro')).toBeTruthy();
    expect(core.calls.filter((call) => call.args.call !== 'listTemplates').slice(0, 4).map((call) => call.args.call)).toEqual(['listInteractiveElements', 'listDocuments', 'listTaskProposals', 'listTasks']);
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

describe('the enhance tool on a shared recording', { timeout: 30_000 }, () => {
  it('makes a plan and applies it with Magic Polish: captions, one edit, the local title before the cloud one, chapters', async () => {
    const core = core_with({
      generateDirectorPlan: {
        headline: 'A tighter demo',
        rationale: 'Less waiting',
        usedAi: true,
        items: [
          { id: 'captions-create', kind: 'captions', label: 'Create kinetic captions' },
          { id: 'audio-normalize', kind: 'audio', label: 'Balance voice loudness' },
          { id: 'ai-title', kind: 'title', label: 'A clearer title' },
          { id: 'ai-chapters', kind: 'chapters', label: 'Chapters' },
        ],
        title: 'Checkout in a minute',
        summary: 'How to pay',
        chapters: [{ startMs: 4000, label: 'Pay' }],
      },
      updateVideo: null,
      saveInteractiveElement: { elementId: 'e1' },
    });
    const { edits } = draw(core, CLOUD, true, normalize_edit_state({ trim: { startMs: 0, endMs: 50_000 }, audio: { muted: true, gain: 0.5 } }, 60_000, false));
    await userEvent.click(await screen.findByRole('button', { name: 'Create plan' }));
    expect(await screen.findByText('Edit plan ready to preview')).toBeTruthy();
    expect(sent(core, 'generateDirectorPlan')).toEqual([{ instruction: 'Make this concise, polished, and easy to follow', silenceRanges: [], hasCaptionTrack: false, hasTemplate: false, hasClickMarkers: false }]);
    expect(screen.getByText('AI')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Apply 4 selected changes' }));
    expect(await screen.findByText('Magic Polish changes applied for review')).toBeTruthy();

    expect(core.calls.find((one) => one.command === 'save_caption_track')?.args.track).toMatchObject({ revision: 1, language: 'en', style: { preset: 'karaoke' }, cues: [{ text: 'Hello um there' }] });
    expect(edits).toHaveLength(1);
    expect(edits[0]!.editState.audio).toMatchObject({ muted: false, gain: 1 });
    expect(edits[0]!.editState.frameStyle).toBeUndefined();
    const order = core.calls.map((one) => (one.command === 'enhance_call' ? String(one.args.call) : one.command)).filter((name) => ['rename_project', 'set_project_description', 'updateVideo', 'saveInteractiveElement'].includes(name));
    expect(order).toEqual(['rename_project', 'set_project_description', 'updateVideo', 'saveInteractiveElement']);
    expect(sent(core, 'updateVideo')).toEqual([{ title: 'Checkout in a minute', description: 'How to pay' }]);
    expect(sent(core, 'saveInteractiveElement')).toEqual([{ kind: 'chapter', startMs: 4000, endMs: 4500, label: 'Pay', x: 0.5, y: 0.5, width: 0.4, height: 0.12, required: false }]);
  });

  it('refuses a reply that is no plan, and polishes with the local plan alone', async () => {
    const core = core_with({ generateDirectorPlan: { headline: 'No items' } });
    const { edits } = draw(core, CLOUD);
    await userEvent.click(await screen.findByRole('button', { name: 'Create plan' }));
    expect(await screen.findByText('AI Director could not create a plan')).toBeTruthy();
    expect(document.querySelector('[data-director-plan]')).toBeNull();
    await userEvent.click(screen.getByRole('button', { name: 'Magic Polish' }));
    await waitFor(() => expect(edits).toHaveLength(1));
    // The local plan's own selection leaves the title and chapters to the user: nothing generated.
    expect(sent(core, 'generateMetadata')).toEqual([]);
    expect(edits[0]!.editState.frameStyle).toMatchObject({ background: { kind: 'color', color: '#eef1f7' } });
  });

  it('applies a template as one edit, and saves the current look as a template', async () => {
    const core = core_with({ saveTemplate: { templateId: 't1' } });
    const { edits } = draw(core, CLOUD);
    await screen.findByRole('button', { name: 'Save current as template' });
    await userEvent.click(within(document.querySelector<HTMLElement>('[data-template="Social pop"]')!).getByRole('button', { name: 'Apply' }));
    expect(await screen.findByText('Social pop applied')).toBeTruthy();
    expect(edits.map((one) => one.editState.frameStyle?.background)).toEqual([{ kind: 'color', color: '#111827' }]);
    await userEvent.click(screen.getByRole('button', { name: 'Save current as template' }));
    expect((screen.getByRole('textbox', { name: 'Template name' }) as HTMLInputElement).value).toBe('My brand preset');
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('Template saved')).toBeTruthy();
    expect(sent(core, 'saveTemplate')).toEqual([{ name: 'My brand preset', background: '#eef1f7', screenPadding: 32, screenRadius: 0, screenShadow: true, cameraPosition: 'bottom_right', captionPreset: 'minimal' }]);
    await waitFor(() => expect(sent(core, 'listTemplates')).toHaveLength(2));
  });

  it('writes a document from the transcript, downloads it and goes back to a screenshot in source time', async () => {
    const document_reply = { _id: 'd1', kind: 'sop', title: 'Checkout', markdown: '# Checkout\n1. Pay', usedAi: false, screenshots: [{ timestampMs: 4000, caption: 'The cart' }] };
    const untranscribed = core_with({ generateDocument: document_reply }, null);
    draw(untranscribed, CLOUD);
    await userEvent.click(await screen.findByRole('button', { name: 'SOP' }));
    expect(await screen.findByText(TRANSCRIPT_REQUIRED)).toBeTruthy();
    expect(sent(untranscribed, 'generateDocument')).toEqual([]);
    cleanup();

    const core = core_with({ generateDocument: document_reply, listInteractiveElements: [{ _id: 'e1', kind: 'chapter', label: 'Pay', startMs: 5000 }] });
    // A cut of the first two seconds after the first one: the edited 4 s is the source's 6 s.
    const { seeks } = draw(core, CLOUD, true, normalize_edit_state({ trim: { startMs: 0, endMs: 50_000 }, cuts: [{ id: 'c', startMs: 1000, endMs: 3000 }] }, 60_000, false));
    await userEvent.click(await screen.findByRole('button', { name: 'SOP' }));
    expect(await screen.findByText('Visual transcript document generated')).toBeTruthy();
    expect(sent(core, 'generateDocument')).toEqual([{ kind: 'sop' }]);
    const dialog = await screen.findByRole('dialog');
    expect(within(dialog).getByRole('heading', { name: 'Checkout' })).toBeTruthy();
    expect(within(dialog).getByText('Pay')).toBeTruthy();
    await userEvent.click(within(dialog).getByRole('button', { name: 'Download .md' }));
    await waitFor(() => expect(core.calls.some((one) => one.command === 'save_export')).toBe(true));
    await userEvent.click(within(dialog).getByRole('button', { name: '0:04 · The cart' }));
    expect(seeks).toEqual([6000]);
    await userEvent.click(screen.getByRole('button', { name: 'chapter: Pay' }));
    expect(seeks).toEqual([6000, 7000]);
  });
});
