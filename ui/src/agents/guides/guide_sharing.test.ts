import { unzipSync, strFromU8 } from 'fflate';
import { describe, expect, it } from 'vitest';
import { guide_embed_code, guide_share_url, next_version_label, publish_state_text, read_cloud_guide_access } from '../../common/guide/cloud_guide';
import { guide_fingerprint } from '../../common/guide/guide_fingerprint';
import { create_desktop_backend } from '../desktop_backend';
import { FakeGuideStore } from '../testing/fake_guide_store';
import { fake_tool_hosts } from '../testing/fake_tool_hosts';
import { GUIDE_TOOLS } from './guide_catalogue';
import { EXPORT_FORMATS, export_file_name } from './guide_exchange';

const SITE = 'https://vantorix.example';
const ID = '11111111-2222-4333-8444-555555555555';
const PNG = new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 4, 0, 0, 0, 2, 8, 6, 0, 0, 0]);
const step = (id: string, assetId: string, extra: Record<string, unknown> = {}) => ({ id, kind: 'step', text: `Step ${id}`, image: { assetId, width: 4, height: 2, viewMode: 'full', ...extra } });
const DOCUMENT = { version: 1, title: 'Send an invoice', blocks: [step('s1', 'a1.blur-1', { sourceAssetId: 'a1' }), step('s2', 'a2')] };
const FLAGGED = { ...DOCUMENT, blocks: [step('s1', 'a1', { suggestedRedactions: [{ id: 'r1', rect: { x: 0, y: 0, width: 1, height: 1 }, kind: 'email', source: 'ocr' }, { id: 'r2', rect: { x: 1, y: 0, width: 1, height: 1 }, kind: 'email', source: 'ocr' }] })] };

interface Script {
  signedIn?: boolean;
  saves?: unknown[];
  cloud?: Record<string, (args: Record<string, unknown>) => unknown>;
}

function sharing(script: Script = {}) {
  const store = new FakeGuideStore();
  const saves = [...(script.saves ?? [])];
  const written: { name: string; bytes?: Uint8Array; text?: string }[] = [];
  const fake = fake_tool_hosts({
    ...store.commands,
    account: () => ({ signedIn: script.signedIn ?? true }),
    get_settings: () => ({ webUrl: `${SITE}/`, convexUrl: 'https://backend.example', organizations: false }),
    write_sop_export: ({ fileName, contents }) => (written.push({ name: String(fileName), text: String(contents) }), `/sops/${ID}/exports/${String(fileName)}`),
    write_sop_export_file: (bytes, headers) => (written.push({ name: headers['file-name'] ?? '', bytes: bytes as unknown as Uint8Array }), `/sops/${ID}/exports/${headers['file-name']}`),
    read_sop_import_file: ({ path }) => {
      const found = written.find((file) => `/exports/${file.name}` === path);
      if (found?.text === undefined) throw 'That file does not exist';
      return found.text;
    },
    sop_cloud_begin: () => null,
    sop_cloud_asset: ({ assetId }) => `cloud-${String(assetId)}`,
    sop_cloud_save: ({ id, fingerprint }) => {
      const reply = saves.shift() ?? 'saved';
      if (reply !== 'saved') return reply;
      const link = { convexUrl: 'https://backend.example', sopId: 'cloud-guide', uid: 'abc', revision: 7, assets: {}, uploadedAt: 1, url: `${SITE}/sops/cloud-guide`, fingerprint };
      store.drafts.get(String(id))!.link = link;
      return { status: 'saved', link };
    },
    editor_sop_call: ({ call, args }) => {
      const handler = script.cloud?.[String(call)];
      if (handler === undefined) throw `No ${String(call)} here`;
      return handler(args as Record<string, unknown>);
    },
  });
  const backend = create_desktop_backend(fake.hosts);
  const call = (name: string, args: Record<string, unknown>) => GUIDE_TOOLS.find((tool) => tool.name === name)!.call(backend, args) as Promise<Record<string, unknown>>;
  store.add(ID, { document: DOCUMENT, revision: 3 });
  for (const asset of ['a1', 'a1.blur-1', 'a2']) store.assets.set(`${ID}/${asset}`, PNG);
  return { ...fake, store, call, written };
}

describe('exporting a guide', () => {
  it.each(EXPORT_FORMATS)('writes %s to the exports folder without the unblurred original', async (format) => {
    const { call, written } = sharing();
    const result = await call('sop_export', { sopId: ID, format });
    const [file] = written;
    expect(result).toMatchObject({ sopId: ID, format, path: `/sops/${ID}/exports/${file?.name}` });
    if (file?.bytes !== undefined) {
      const entries = unzipSync(file.bytes);
      const names = Object.keys(entries);
      expect(result.bytes).toBe(file.bytes.length);
      expect(names.length).toBeGreaterThan(1);
      const envelope = names.find((name) => name.endsWith('sop.json'));
      if (envelope !== undefined) expect(strFromU8(entries[envelope]!)).toContain(`"uid": "${ID.replaceAll('-', '')}"`);
      expect(names.some((name) => /a1\.png$|image.*a1\b/.test(name) && !name.includes('blur'))).toBe(false);
      expect(String(result.note)).toMatch(/^The file holds its images\. /);
    } else {
      // Markdown and the page show images by their address beside the export; the partner record takes only web addresses.
      if (format === 'markdown' || format === 'html') expect(file?.text).toContain('../assets/a1.blur-1.png');
      expect(file?.text).not.toMatch(/assets\/a1\.png|"a1"/);
      expect(result).toMatchObject({ bytes: new TextEncoder().encode(file?.text ?? '').length, imagesDir: `/sops/${ID}/assets` });
    }
  });

  it('refuses another format, and keeps file names to the characters a folder takes', async () => {
    const { call, written } = sharing();
    await expect(call('sop_export', { sopId: ID, format: 'pdf' })).rejects.toThrow('format must be one of markdown, html, kivvel, json, markdown-zip, html-site, json-zip, docx.');
    expect(written).toEqual([]);
    expect([
      export_file_name('Pay: the "invoice" / today.md', 'markdown'),
      export_file_name('..-.hidden.zip', 'markdown-zip'),
      export_file_name('Café déjà vu.docx', 'docx'),
      export_file_name('***', 'markdown'),
      export_file_name('', 'kivvel'),
      export_file_name('///', 'html-site'),
      export_file_name('x'.repeat(150), 'json'),
    ]).toEqual(['Pay- the -invoice- - today.md', 'hidden.zip', 'Café déjà vu.docx', 'guide.md', 'guide.json', 'guide.zip', 'x'.repeat(100)]);
  });
});

describe('importing a guide file', () => {
  it('takes its own export back as a new revision with its images, and another person\'s file as a new guide without them', async () => {
    const { call, store, written } = sharing();
    await call('sop_export', { sopId: ID, format: 'json' });
    const own = await call('sop_import', { path: `/exports/${written[0]!.name}` });
    expect(own).toMatchObject({ sopId: ID, existing: true, revision: 4, steps: 2, droppedImages: 0 });
    expect(store.saves.at(-1)).toEqual({ id: ID, summary: 'Imported a guide file', expectedRevision: 3 });

    const theirs = { format: 'vantorix.sop/v1', uid: 'f'.repeat(32), document: { ...DOCUMENT, title: 'Their guide' } };
    const made = await call('sop_import', { json: theirs });
    expect(made).toMatchObject({ existing: false, title: 'Their guide', steps: 2, droppedImages: 2, note: '2 images were left out: images can only come from this computer\'s copy of the guide.' });
    expect(store.document_of(String(made.sopId))).toMatchObject({ source: { kind: 'import' }, blocks: [expect.not.objectContaining({ image: expect.anything() }), expect.anything()] });
  });

  it.each([
    ['neither', {}, 'Give either json (the sop.json contents) or path (a .json guide file on this computer), not both.'],
    ['both', { json: '{}', path: '/a.json' }, 'not both.'],
    ['a blank json', { json: '   ' }, 'Give either json'],
    ['too much text', { json: `{"title":"${'x'.repeat(1_800_000)}"}` }, 'This file is too large to import.'],
    ['another shape', { json: '{"hello":"world"}' }, 'This file is not a Vantorix guide (sop.json).'],
    ['no JSON at all', { json: 'not json' }, 'This file is not a Vantorix guide (sop.json).'],
    ['a missing file', { path: '/nowhere.json' }, 'That file does not exist'],
  ])('refuses %s, writing nothing', async (_name, args, message) => {
    const { call, store } = sharing();
    await expect(call('sop_import', args)).rejects.toThrow(message);
    expect(store.saves).toEqual([]);
  });
});

describe('uploading, publishing and sharing a guide', () => {
  it('refuses before sending anything while a blur is pending, and when signed out', async () => {
    const { call, store, core } = sharing({ cloud: { publish: () => ({ version: 1 }) } });
    store.drafts.get(ID)!.document = FLAGGED;
    await expect(call('sop_upload', { sopId: ID })).rejects.toThrow(
      'Not uploaded: Vozur Uriv found 2 possible private details that are not blurred: step 1 (Email address). The review asks the owner before uploading these; an agent cannot.',
    );
    await expect(call('sop_publish', { sopId: ID })).rejects.toThrow('Not uploaded: Vozur Uriv found 2 possible');
    expect(core.callsOf('sop_cloud_begin')).toEqual([]);
    expect(core.callsOf('editor_sop_call')).toEqual([]);
    const signedOut = sharing({ signedIn: false });
    await expect(signedOut.call('sop_upload', { sopId: ID })).rejects.toThrow('Vantorix Desktop is not signed in to Vantorix. Ask the owner to sign in under Settings → Vantorix account, then try again.');
    expect(signedOut.core.callsOf('sop_cloud_begin')).toEqual([]);
  });

  it('uploads the shown images with the fingerprint, and makes a deleted copy again once', async () => {
    const gone = { status: 'gone', message: 'The Vantorix copy of this guide was deleted. Upload again to make a new one.' };
    const { call, core } = sharing({ saves: [gone] });
    expect(await call('sop_upload', { sopId: ID })).toEqual({
      sopId: ID,
      uploaded: true,
      cloudSopId: 'cloud-guide',
      url: `${SITE}/sops/cloud-guide`,
      note: 'Uploaded as a private draft on Vantorix. Unblurred originals stayed on this computer.',
    });
    expect(core.callsOf('sop_cloud_begin')).toHaveLength(2);
    expect(core.callsOf('sop_cloud_asset').map((args) => args.assetId)).toEqual(['a1.blur-1', 'a2', 'a1.blur-1', 'a2']);
    const saved = core.callsOf('sop_cloud_save');
    expect(saved.at(-1)).toMatchObject({ id: ID, force: false, fingerprint: guide_fingerprint(DOCUMENT) });
    expect(JSON.stringify(saved.at(-1)?.document)).not.toContain('"a1"');
    const twice = sharing({ saves: [gone, gone] });
    await expect(twice.call('sop_upload', { sopId: ID })).rejects.toThrow(gone.message);
    const conflict = sharing({ saves: [{ status: 'conflict', message: 'changed' }] });
    await expect(conflict.call('sop_upload', { sopId: ID })).rejects.toThrow('call sop_upload again with replace: true.');
  });

  it('publishes after uploading a guide never uploaded, and turns a conflict into its sentence', async () => {
    let published = 0;
    const cloud = {
      publish: (args: Record<string, unknown>) => {
        if (published++ > 0) throw 'SOP_CONFLICT: changed in another tab';
        return { version: 1, args };
      },
      get: () => ({ _id: 'cloud-guide', access: 'link', shareToken: 'tok en', publishedVersion: 1 }),
    };
    const { call, core, store } = sharing({ cloud });
    await expect(call('sop_publish', { sopId: ID, expectedRevision: 2 })).rejects.toThrow('you have revision 2, it is now 3');
    const result = await call('sop_publish', { sopId: ID, changeNote: '  First  ' });
    expect(result).toEqual({
      sopId: ID,
      cloudSopId: 'cloud-guide',
      version: 1,
      uploadedFirst: true,
      url: `${SITE}/sops/cloud-guide`,
      access: 'link',
      shareUrl: `${SITE}/p/tok%20en`,
      note: 'People with the link see this version from now on.',
    });
    expect(core.callsOf('editor_sop_call')[0]).toEqual({ call: 'publish', args: { sopId: 'cloud-guide', changeNote: 'First', expectedRevision: 7 } });
    await expect(call('sop_publish', { sopId: ID })).rejects.toThrow('This guide was changed on Vantorix after the last upload from this computer.');
    expect(core.callsOf('sop_cloud_begin')).toHaveLength(1);
    store.drafts.get(ID)!.document = { ...DOCUMENT, blocks: [] };
    await expect(call('sop_publish', { sopId: ID })).rejects.toThrow('Not published: Add at least one step.');
  });

  it('shares by link with the first version\'s note, and makes a guide private with the owner-only note', async () => {
    let access: Record<string, unknown> = { _id: 'cloud-guide', access: 'private', shareToken: 'abc' };
    const cloud = {
      get: () => access,
      setAccess: (args: Record<string, unknown>) => ((access = { ...access, ...args, ...(args.access === 'link' ? { publishedVersion: 1 } : {}) }), null),
    };
    const { call, store } = sharing({ cloud });
    const shared = await call('sop_share', { sopId: ID, access: 'link', allowEmbed: true });
    expect(shared).toMatchObject({ access: 'link', shareUrl: `${SITE}/p/abc`, allowEmbed: true, allowDownload: false, publishedVersion: 1, uploadedFirst: true, note: 'Sharing published v1.' });
    store.drafts.get(ID)!.document = { ...DOCUMENT, title: 'Changed here' };
    const closed = await call('sop_share', { sopId: ID, access: 'private' });
    expect(closed).toMatchObject({ access: 'private', shareUrl: null, uploadedFirst: false, note: 'Only the owner can open this guide now.', localChanges: true });
    await expect(call('sop_share', { sopId: ID, access: 'password' })).rejects.toThrow('access must be private or link (set a password in the app).');
  });
});

describe('the review texts of a cloud guide', () => {
  it.each([
    [null, false, 'Not published yet', 'v1'],
    [3, false, 'Published v3', 'v4'],
    [3, true, 'Published v3 · changes not published', 'v4'],
  ])('published %s, draft differs %s', (version, differs, state, next) => {
    expect(publish_state_text(version, differs)).toBe(state);
    expect(next_version_label(version)).toBe(next);
  });

  it('escapes the title whole in the embed code and encodes the share token', () => {
    expect(guide_embed_code('https://v.example/p/abc', `Tom's "best" <guide> & co`)).toBe(
      '<iframe src="https://v.example/p/abc/embed" width="100%" height="720" style="border:0;border-radius:12px" allowfullscreen title="Tom&#39;s &quot;best&quot; &lt;guide&gt; &amp; co"></iframe>',
    );
    expect(guide_share_url('https://v.example//', 'a/b c')).toBe('https://v.example/p/a%2Fb%20c');
    expect(guide_share_url('https://v.example', null)).toBe('');
    expect(read_cloud_guide_access({ _id: 'g', access: 'public', allowEmbed: 'yes', revision: 2.6 })).toEqual({
      _id: 'g',
      revision: 3,
      publishedVersion: null,
      publishedRevision: null,
      access: 'private',
      shareToken: null,
      hasPassword: false,
      allowEmbed: false,
      allowDownload: false,
    });
  });
});
