import { describe, expect, it } from 'vitest';
import { create_desktop_backend } from '../desktop_backend';
import { FakeGuideStore } from '../testing/fake_guide_store';
import { fake_tool_hosts, project_reply } from '../testing/fake_tool_hosts';
import { GUIDE_TOOLS } from './guide_catalogue';

const SITE = 'https://vantorix.example';
const GUIDE_ID = '11111111-2222-4333-8444-555555555555';
const IMAGE = {
  assetId: 'a1',
  width: 1600,
  height: 900,
  viewMode: 'full',
  suggestedRedactions: [
    { id: 'a1-r-1', rect: { x: 100, y: 100, width: 200, height: 30 }, kind: 'email', source: 'ocr' },
    { id: 'a1-r-2', rect: { x: 100, y: 300, width: 200, height: 30 }, kind: 'ip', source: 'ocr' },
  ],
};
const DOCUMENT = {
  version: 1,
  title: 'Send an invoice',
  blocks: [
    { id: 's1', kind: 'step', text: 'Open **Billing**', image: IMAGE },
    { id: 's2', kind: 'step', text: 'Click **Send**' },
  ],
};
// A 10 s recording shared at its current edit: clicks at 2 s and 6 s.
const PROJECT = project_reply('p1', {
  title: 'Billing demo',
  durationMs: 10_000,
  files: { screen: 'screen.mp4', cursor: 'cursor.json' },
  cloud: { videoId: 'cloud-p1', shareUrl: `${SITE}/v/x`, server: `${SITE}/`, editRevision: 3, uploadedAt: 1 },
});
const CURSOR = { clicks: [{ tMs: 2000, x: 0.25, y: 0.5, button: 'left' }, { tMs: 6000, x: 0.75, y: 0.5, button: 'left' }], samples: [] };

function guide_tools(options: { readonly commands?: Record<string, (args: Record<string, unknown>) => unknown>; readonly stallAt?: number[] } = {}) {
  const store = new FakeGuideStore();
  const fake = fake_tool_hosts(
    {
      ...store.commands,
      get_project: ({ id }) => {
        if (id !== 'p1' && id !== 'p2') throw 'That project no longer exists';
        return id === 'p1' ? PROJECT : { ...PROJECT, id: 'p2', title: 'Local only', cloud: null };
      },
      get_transcript: () => null,
      get_settings: () => ({ webUrl: SITE, convexUrl: 'https://backend.example', organizations: false }),
      account: () => ({ signedIn: false }),
      show_main: () => null,
      recognize_text_bytes: () => ({ text: '', lines: [] }),
      ...options.commands,
    },
    undefined,
    { projectFiles: { '/library/p1/cursor.json': CURSOR, '/library/p2/cursor.json': CURSOR }, stillScript: { stallAt: options.stallAt ?? [] }, stillTimeLimitMs: 40 },
  );
  const backend = create_desktop_backend(fake.hosts);
  const call = (name: string, args: Record<string, unknown>) => GUIDE_TOOLS.find((tool) => tool.name === name)!.call(backend, args) as Promise<Record<string, unknown>>;
  return { ...fake, store, call };
}

describe('opening, listing and reading guides', () => {
  it('builds a guide whose capture has no document yet, saving it once, and reports blurs by label only', async () => {
    const { store, call } = guide_tools();
    store.add(GUIDE_ID, { capture: { id: GUIDE_ID, status: 'done', createdAt: 1_700_000_000_000, events: [], capture: { appVersion: '1.2.0' } } });
    const built = await call('sop_get', { sopId: ` ${GUIDE_ID} ` });
    expect(built).toMatchObject({ sopId: GUIDE_ID, revision: 1, steps: 0, uploaded: false, cloudUrl: null, mainVideoBlockId: null, pendingBlurs: [] });
    expect(store.saves).toEqual([{ id: GUIDE_ID, summary: 'Built from the capture', expectedRevision: 0 }]);
    expect(String(built.title)).toMatch(/^SOP, /);

    store.add('g2', { document: DOCUMENT, revision: 4 });
    const read = await call('sop_get', { sopId: 'g2' });
    expect(read).toMatchObject({
      revision: 4,
      steps: 2,
      imagePaths: { a1: '/sops/g2/assets/a1.png' },
      pendingBlurs: [{ stepId: 's1', step: 1, suggestions: [{ id: 'a1-r-1', kind: 'email', label: 'Email address' }, { id: 'a1-r-2', kind: 'ip', label: 'IP address' }] }],
      blurNote: expect.stringContaining('sop_blur blurs them'),
    });
    expect(JSON.stringify(read.document)).not.toContain('suggestedRedactions');
    expect(store.saves).toHaveLength(1);
  });

  it.each([
    ['a draft still capturing', { status: 'capturing' }, 'This guide is still being captured. Try again when the capture is finished.'],
  ])('refuses %s', async (_name, capture, message) => {
    const { store, call } = guide_tools();
    store.add('g1', { capture: { id: 'g1', ...capture } });
    await expect(call('sop_get', { sopId: 'g1' })).rejects.toThrow(message);
    await expect(call('sop_get', { sopId: 'gone' })).rejects.toThrow('Guide not found: gone. sop_list lists the guides on this computer.');
    await expect(call('sop_get', {})).rejects.toThrow('sopId is required.');
  });

  it('lists every guide as a draft under a status filter without asking the account when none was uploaded', async () => {
    const { store, call, core } = guide_tools();
    store.add('g1', { document: { ...DOCUMENT, title: 'Zeta' }, capture: { status: 'done', createdAt: 10 } });
    store.add('g2', { document: { ...DOCUMENT, title: 'Álpha' }, capture: { status: 'done', createdAt: 20 } });
    const listed = await call('sop_list', { status: 'draft', sort: 'name' });
    expect(listed).toEqual({ total: 2, sops: [expect.objectContaining({ sopId: 'g2', status: 'draft', steps: 2 }), expect.objectContaining({ sopId: 'g1', status: 'draft' })] });
    expect(core.callsOf('account')).toEqual([]);
    expect(await call('sop_list', { query: 'ZET', limit: 1 })).toEqual({ total: 1, sops: [expect.not.objectContaining({ status: expect.anything() })] });
    await expect(call('sop_list', { limit: 0 })).rejects.toThrow('limit must be a whole number from 1 to 200.');
    await expect(call('sop_list', { sort: 'size' })).rejects.toThrow('sort must be newest, oldest, updated or name.');
    await expect(call('sop_list', { status: 'live' })).rejects.toThrow('status must be draft, published or archived.');
  });

  it('reads statuses from the account once a guide is uploaded, and needs the sign-in for it', async () => {
    const signedIn = { value: false };
    const { store, call } = guide_tools({
      commands: {
        account: () => ({ signedIn: signedIn.value }),
        editor_sop_call: ({ call: name }) => {
          if (name !== 'list') throw 'no';
          return [{ _id: 'cloud-g1', status: 'published' }];
        },
      },
    });
    store.add('g1', { document: DOCUMENT, link: { sopId: 'cloud-g1', uid: 'u', revision: 2, url: `${SITE}/sops/cloud-g1` } });
    store.add('g2', { document: DOCUMENT });
    await expect(call('sop_list', { status: 'published' })).rejects.toThrow('(status is read from the guides\' copies on Vantorix.)');
    signedIn.value = true;
    expect(await call('sop_list', { status: 'published' })).toEqual({ total: 1, sops: [expect.objectContaining({ sopId: 'g1', uploaded: true, cloudUrl: `${SITE}/sops/cloud-g1` })] });
  });

  it('needs the window\'s guide store', async () => {
    const { hosts } = fake_tool_hosts({});
    const backend = create_desktop_backend({ ...hosts, guides: null as never });
    await expect(GUIDE_TOOLS[0]!.call(backend, {})).rejects.toThrow('Guides are not available in this window.');
  });
});

describe('editing guides', () => {
  it('saves a batch as one revision at the revision read, and passes the store\'s stale refusal on', async () => {
    const { store, call } = guide_tools();
    store.add('g1', { document: DOCUMENT, revision: 2 });
    await expect(call('sop_update', { sopId: 'g1', operations: [] })).rejects.toThrow('expectedRevision is required: read the guide with sop_get first.');
    await expect(call('sop_update', { sopId: 'g1', expectedRevision: 2, operations: [{ type: 'nope' }] })).rejects.toThrow('operations[0].type must be one of');
    const updated = await call('sop_update', {
      sopId: 'g1',
      expectedRevision: 2,
      operations: [{ type: 'set_title', title: 'Pay' }, { type: 'insert_blocks', blocks: [{ kind: 'text', text: 'Intro' }], after: null }],
    });
    expect(updated).toMatchObject({ sopId: 'g1', revision: 3, steps: 2, insertedIds: [expect.any(String)] });
    expect(store.saves.at(-1)).toEqual({ id: 'g1', summary: 'MCP: 2 changes', expectedRevision: 2 });
    expect(store.document_of('g1')).toMatchObject({ title: 'Pay', blocks: [{ kind: 'text', text: 'Intro' }, { id: 's1' }, { id: 's2' }] });
    await expect(call('sop_update', { sopId: 'g1', expectedRevision: 2, operations: [{ type: 'set_summary', summary: 'x' }] })).rejects.toThrow(
      'This guide changed since you read it (you have revision 2, it is now 3).',
    );
    expect(store.saves).toHaveLength(1);
  });

  it('renames only to a new title, and deletes a guide it found', async () => {
    const { store, call } = guide_tools();
    store.add('g1', { document: DOCUMENT, revision: 1 });
    expect(await call('rename_sop', { sopId: 'g1', title: ' Send an invoice ' })).toEqual({ sopId: 'g1', title: 'Send an invoice', revision: 1, changed: false });
    expect(store.saves).toEqual([]);
    expect(await call('rename_sop', { sopId: 'g1', title: 'Pay' })).toEqual({ sopId: 'g1', title: 'Pay', previousTitle: 'Send an invoice', revision: 2, changed: true });
    expect(store.saves).toEqual([{ id: 'g1', summary: 'Renamed to Pay', expectedRevision: 1 }]);
    await expect(call('rename_sop', { sopId: 'g1', title: 'x'.repeat(161) })).rejects.toThrow('title can be at most 160 characters.');
    expect(await call('sop_delete', { sopId: 'g1' })).toEqual({ sopId: 'g1', title: 'Pay', movedToTrash: true });
    await expect(call('sop_delete', { sopId: 'g1' })).rejects.toThrow('Guide not found: g1.');
    expect(store.removed).toEqual(['g1']);
  });

  it('blurs the chosen suggestions into a new picture of the source and keeps the others pending', async () => {
    const { store, call, stills } = guide_tools();
    store.add('g1', { document: DOCUMENT, revision: 1 });
    store.assets.set('g1/a1', new Uint8Array([1, 2, 3]));
    store.assets.set('g1/a1.blur-1', new Uint8Array([9]));
    await expect(call('sop_blur', { sopId: 'g1', suggestionIds: ['unknown'] })).rejects.toThrow(
      'Nothing to blur: no step has a matching Vozur Uriv suggestion. sop_get lists them under pendingBlurs.',
    );
    await expect(call('sop_blur', { sopId: 'g1', stepIds: 's1' })).rejects.toThrow('stepIds must be an array of ids from sop_get pendingBlurs.');
    const blurred = await call('sop_blur', { sopId: 'g1', suggestionIds: ['a1-r-1'] });
    expect(blurred).toMatchObject({ blurred: 1, revision: 2, pendingBlurs: [{ stepId: 's1', suggestions: [{ id: 'a1-r-2' }] }] });
    // blur-1 is still on disk from an undone blur, so the next number is taken.
    expect(store.document_of('g1')).toMatchObject({ blocks: [{ image: { assetId: 'a1.blur-2', sourceAssetId: 'a1' } }, {}] });
    expect(store.assets.has('g1/a1.blur-2')).toBe(true);
    expect(stills.rendered.at(-1)).toMatchObject({ annotations: [{ kind: 'redact', mode: 'blur', rect: { x: 100, y: 100, width: 200, height: 30 } }] });
    expect(store.saves.at(-1)?.summary).toBe('Blurred 1 private detail');
  });
});

describe('stills and videos from recordings', () => {
  it('drafts a guide from a recording\'s clicks with its stills, linked to the copy of this edit', async () => {
    const { store, call, stills } = guide_tools({ stallAt: [5880] });
    const made = await call('sop_create_from_video', { videoId: 'p1' });
    const document = store.document_of(String(made.sopId)) as { blocks: Record<string, unknown>[]; source: unknown; title: string };
    expect(stills.grabs.map((grab) => grab.timeMs)).toEqual([1880, 5880]);
    expect(document.title).toBe('Billing demo');
    expect(document.blocks[0]).toMatchObject({ kind: 'video', video: { videoId: 'cloud-p1' }, caption: 'Watch the video' });
    expect(document.blocks[1]).toMatchObject({ kind: 'step', videoId: 'cloud-p1', image: { assetId: expect.stringMatching(/^frame-/) } });
    expect(document.blocks[1]).not.toHaveProperty('pendingFrame');
    expect(document.blocks[2]).toMatchObject({ pendingFrame: { timeMs: 5880, error: expect.stringContaining('stalled') } });
    expect(document.source).toEqual({ kind: 'recording', videoId: 'cloud-p1', captureId: 'p1', capturedAt: 1 });
    expect(made).toMatchObject({ draftKind: 'clicks', revision: 1, mainVideoBlockId: document.blocks[0]?.id });
    expect(made.message).toBe(
      "Created a draft with 2 steps from the recording (clicks); the stills are rendered. 1 still could not be rendered. Steps link to the recording's copy on Vantorix.",
    );
    expect(store.saves).toEqual([{ id: made.sopId, summary: 'Created from Billing demo', expectedRevision: 0 }]);
  });

  it('moves the new draft to the Trash when the recording cannot be drawn at all', async () => {
    const store = new FakeGuideStore();
    const { hosts } = fake_tool_hosts(
      { ...store.commands, get_project: () => PROJECT, get_transcript: () => null, get_settings: () => ({ webUrl: SITE }), show_main: () => null },
      undefined,
      { projectFiles: { '/library/p1/cursor.json': CURSOR }, openStillGrabber: async () => Promise.reject(new Error('The recording file could not be read')) },
    );
    const tool = GUIDE_TOOLS.find((entry) => entry.name === 'sop_create_from_video')!;
    await expect(tool.call(create_desktop_backend(hosts), { videoId: 'p1' })).rejects.toThrow('The recording file could not be read');
    expect(store.removed).toHaveLength(1);
    expect(store.drafts.size).toBe(0);
  });

  it('adds a still after a block, refusing a time past the recording before rendering', async () => {
    const { store, call, stills } = guide_tools();
    store.add('g1', { document: DOCUMENT, revision: 1 });
    await expect(call('sop_add_frame', { sopId: 'g1', videoId: 'p1', timeMs: 10_001 })).rejects.toThrow(
      "timeMs must be between 0 and 10000 (the recording's length in source-time milliseconds).",
    );
    await expect(call('sop_add_frame', { sopId: 'g1', videoId: 'p1' })).rejects.toThrow('timeMs is required.');
    await expect(call('sop_add_frame', { sopId: 'g1', videoId: 'p1', timeMs: 1, annotate: [{ kind: 'rect', x: 0.1, y: 0.1 }] })).rejects.toThrow(
      'annotate[0] is not a valid mark',
    );
    await expect(call('sop_add_frame', { sopId: 'g1', videoId: 'p1', timeMs: 1, click: { x: 2, y: 0 } })).rejects.toThrow('click x and y are fractions 0–1 of the frame.');
    expect(stills.grabs).toEqual([]);
    const added = await call('sop_add_frame', { sopId: 'g1', videoId: 'p1', timeMs: 4200.4, text: 'Check it', after: 's1', annotate: [{ kind: 'redact', x: 0.1, y: 0.1, width: 0.2, height: 0.1 }] });
    expect(added).toMatchObject({ text: 'Check it', timeMs: 4200, revision: 2, blurred: true, pendingBlurs: 0, imagePath: expect.stringMatching(/^\/sops\/g1\/assets\/frame-.*\.png$/) });
    expect(added.message).toContain('marks baked in');
    const blocks = (store.document_of('g1') as { blocks: Record<string, unknown>[] }).blocks;
    expect(blocks.map((block) => block.kind)).toEqual(['video', 'step', 'step', 'step']);
    expect(blocks[2]).toMatchObject({ id: added.stepId, videoId: 'cloud-p1', timestampMs: 4200 });
    expect(store.saves.at(-1)?.summary).toBe('Added a still at 4200 ms');
  });

  it('adds a shared recording as the main video, and refuses one not on the site or an unknown one', async () => {
    const { store, call } = guide_tools({ commands: { account: () => ({ signedIn: true }), editor_sop_call: () => [{ videoId: 'web-1', title: 'Web demo', durationMs: 8000 }] } });
    store.add('g1', { document: DOCUMENT, revision: 1 });
    await expect(call('sop_add_video', { sopId: 'g1', videoId: 'p2' })).rejects.toThrow('Local only is not on Vantorix yet, and a guide can only show recordings from Vantorix.');
    await expect(call('sop_add_video', { sopId: 'g1', videoId: 'web-2' })).rejects.toThrow('Recording not found: web-2.');
    await expect(call('sop_add_video', { sopId: 'g1', videoId: 'web-1', startMs: 8000 })).rejects.toThrow('startMs must be from 0 to below 8000.');
    expect(await call('sop_add_video', { sopId: 'g1', videoId: 'p1', asMain: true })).toMatchObject({ asMain: true, cloudVideoId: 'cloud-p1', revision: 2 });
    const clip = await call('sop_add_video', { sopId: 'g1', videoId: 'web-1', startMs: 1000, endMs: 3000, after: 's1', caption: 'The send button' });
    const blocks = (store.document_of('g1') as { blocks: Record<string, unknown>[] }).blocks;
    expect(blocks.map((block) => block.kind)).toEqual(['video', 'step', 'video', 'step']);
    expect(blocks[2]).toMatchObject({ id: clip.blockId, video: { videoId: 'web-1', startMs: 1000, endMs: 3000 }, caption: 'The send button' });
    expect(store.saves.map((save) => save.summary)).toEqual(['Added Billing demo', 'Added Web demo']);
  });

  it('makes a guide from scratch with its blocks, writing nothing when a block is refused', async () => {
    const { store, call } = guide_tools();
    await expect(call('sop_create', { title: 'Pay', blocks: [{ kind: 'step', text: 'x', image: {} }] })).rejects.toThrow('images cannot be inserted directly');
    expect(store.drafts.size).toBe(0);
    const made = await call('sop_create', { title: ' Pay ', summary: 'How to pay', blocks: [{ kind: 'step', text: 'Open **Billing**' }, { kind: 'callout', tone: 'tip', text: 'Save first' }] });
    expect(made).toMatchObject({ title: 'Pay', revision: 1, steps: 1, pendingBlurs: [] });
    expect(store.document_of(String(made.sopId))).toMatchObject({ summary: 'How to pay', source: { kind: 'mcp' }, blocks: [{ kind: 'step', textEdited: true }, { kind: 'callout' }] });
    expect(store.saves.at(-1)?.summary).toBe('Created by an AI agent');
  });
});
