import { describe, expect, it } from 'vitest';
import { fake_tool_hosts, project_reply } from '../testing/fake_tool_hosts';
import { STILL_STALLED } from './guide_stills';

// A recording of 10 s whose screen is a plain file; every still lands as a draft asset.
function stills_host(options: { readonly stallAt?: number[]; readonly failAt?: number[]; readonly recognized?: unknown; readonly screen?: string | null } = {}) {
  const fake = fake_tool_hosts(
    {
      get_project: () => project_reply('p1', { durationMs: 10_000, files: { screen: options.screen === undefined ? 'screen.mp4' : options.screen } }),
      show_main: () => null,
      write_sop_asset: () => null,
      read_sop_asset: () => new Uint8Array([137, 80, 78, 71]),
      recognize_text_bytes: () => options.recognized ?? { text: '', lines: [] },
    },
    undefined,
    { stillScript: { stallAt: options.stallAt ?? [], failAt: options.failAt ?? [] }, stillTimeLimitMs: 40 },
  );
  const written = () => fake.core.headersOf('write_sop_asset').map((headers) => ({ sopId: headers['sop-id'] ?? '', assetId: headers['asset-id'] ?? '' }));
  return { ...fake, written };
}

describe('guide stills rendered in the library window', () => {
  it('gives one entry per frame in order, the stalled one with its sentence, and releases the grabber', async () => {
    const { hosts, stills, written } = stills_host({ stallAt: [2000], failAt: [3000] });
    const results = await hosts.guides.renderFrames('g1', 'p1', [{ timeMs: 1000 }, { timeMs: 2000 }, { timeMs: 3000 }, { timeMs: 4000, raw: true }]);
    expect(results.map((r) => ('error' in r ? r.error : r.assetId.replace(/[0-9a-f-]{13}$/, '*')))).toEqual(['frame-*', STILL_STALLED, 'No frame at 3000', 'frame-*']);
    expect(stills.grabs).toEqual([
      { timeMs: 1000, raw: false },
      { timeMs: 2000, raw: false },
      { timeMs: 3000, raw: false },
      { timeMs: 4000, raw: true },
    ]);
    expect(stills.disposed).toBe(1);
    expect(written().map((w) => w.sopId)).toEqual(['g1', 'g1']);
    expect(new Set(written().map((w) => w.assetId)).size).toBe(2);
    expect(written()[0]?.assetId).toMatch(/^frame-[0-9a-f]{8}-[0-9a-f]{4}$/);
  });

  it('scales the recognised lines to the still\'s pixels, so an address becomes a blur suggestion there', async () => {
    const recognized = { text: 'ada@example.com', lines: [{ text: 'ada@example.com', confidence: 0.9, box: { x: 0.5, y: 0.5, width: 0.25, height: 0.05 } }] };
    const { hosts } = stills_host({ recognized });
    const [image] = await hosts.guides.renderFrames('g1', 'p1', [{ timeMs: 500, click: { x: 0.25, y: 0.5 } }]);
    if (image === undefined || 'error' in image) throw new Error('no image');
    expect(image).toMatchObject({ width: 1600, height: 900, click: { x: 400, y: 450 }, viewMode: 'auto' });
    const [suggestion] = image.suggestedRedactions ?? [];
    expect(suggestion?.kind).toBe('email');
    // 1600 × 0.5 = 800 and 900 × 0.5 = 450, less the padding round the line.
    expect(suggestion?.rect.x).toBeGreaterThan(790);
    expect(suggestion?.rect.x).toBeLessThan(800);
    expect(suggestion?.rect.y).toBeGreaterThan(440);
    expect(suggestion?.rect.width).toBeGreaterThan(400);
  });

  it('draws the marks on a copy and keeps the untouched still as its source', async () => {
    const { hosts, stills, written } = stills_host();
    const [image] = await hosts.guides.renderFrames('g1', 'p1', [{ timeMs: 0, marks: [{ kind: 'redact', x: 0.1, y: 0.1, width: 0.2, height: 0.1 }] }]);
    if (image === undefined || 'error' in image) throw new Error('no image');
    expect(written()).toHaveLength(2);
    expect(image.sourceAssetId).toBe(written()[0]?.assetId);
    expect(image.assetId).toBe(written()[1]?.assetId);
    expect(stills.rendered).toHaveLength(1);
    expect(stills.rendered[0]).toMatchObject({ width: 1600, height: 900, annotations: [{ kind: 'redact', rect: { x: 160, y: 90, width: 320, height: 90 } }] });
  });

  it('asks nothing for no frames, and refuses a recording without a screen video before opening a grabber', async () => {
    const empty = stills_host();
    expect(await empty.hosts.guides.renderFrames('g1', 'p1', [])).toEqual([]);
    expect(empty.core.calls).toEqual([]);
    const { hosts, stills } = stills_host({ screen: null });
    await expect(hosts.guides.renderFrames('g1', 'p1', [{ timeMs: 0 }])).rejects.toThrow('screen video');
    expect(stills.disposed).toBe(0);
  });
});

describe('baking annotations into a guide asset', () => {
  it('renders the asset with the edits and writes the copy under the new id', async () => {
    const { hosts, core, stills } = stills_host();
    const document = { version: 1, width: 640, height: 360, annotations: [{ id: 'blur-1', kind: 'redact', mode: 'blur' }] };
    expect(await hosts.guides.bake('g1', 'frame-1', document, 'frame-1.blur-1')).toEqual({ width: 640, height: 360 });
    expect(core.callsOf('read_sop_asset')).toEqual([{ id: 'g1', assetId: 'frame-1' }]);
    expect(core.headersOf('write_sop_asset')).toEqual([expect.objectContaining({ 'sop-id': 'g1', 'asset-id': 'frame-1.blur-1' })]);
    expect(stills.rendered).toEqual([document]);
  });

  it('writes nothing when the asset cannot be read or drawn', async () => {
    const unreadable = fake_tool_hosts({ read_sop_asset: () => { throw 'Not a SOP image'; }, write_sop_asset: () => null });
    await expect(unreadable.hosts.guides.bake('g1', '../x', {}, 'y')).rejects.toThrow('Not a SOP image');
    const undrawable = fake_tool_hosts({ read_sop_asset: () => new Uint8Array([1]), write_sop_asset: () => null }, undefined, {
      renderPicture: async () => Promise.reject(new Error('That image could not be opened')),
    });
    await expect(undrawable.hosts.guides.bake('g1', 'a', {}, 'b')).rejects.toThrow('That image could not be opened');
    expect([...unreadable.core.callsOf('write_sop_asset'), ...undrawable.core.callsOf('write_sop_asset')]).toEqual([]);
  });
});
