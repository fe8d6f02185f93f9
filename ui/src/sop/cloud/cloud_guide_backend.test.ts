import { describe, expect, it } from 'vitest';
import type { BackendClient } from '../../common/cloud/backend_client';
import { new_guide_document } from '../../common/guide/normalize_sop_document';
import { cloud_guide_backend, cloud_guide_ops, GUIDE_DELETED } from './cloud_guide_backend';

class BackendError extends Error {
  constructor(readonly data: unknown) {
    super('Server Error');
    this.name = 'ConvexError';
  }
}

function fake_client(answers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const calls: [string, Record<string, unknown>][] = [];
  const run = async (name: string, args: Readonly<Record<string, unknown>>) => {
    calls.push([name, { ...args }]);
    const answer = answers[name];
    if (answer === undefined) throw new Error(`no ${name}`);
    return answer({ ...args });
  };
  const client: BackendClient = { watch: () => () => undefined, query: run, mutation: run, action: run };
  return { client, calls };
}

const host = {
  uploadFrame: async () => ({ assetId: 'cloud-1', url: 'https://store.example/1.png' }),
  recognizeText: async () => ({ lines: [] }),
  failureText: (error: unknown, fallback: string) => (error instanceof BackendError && typeof error.data === 'object' && error.data !== null && 'message' in error.data ? String(error.data.message) : fallback),
};
const guide = new_guide_document({ title: 'T' });

describe("the cloud guide editor's backend", () => {
  it.each([
    ['a saved revision', () => ({ revision: 7 }), false, { status: 'saved', revision: 7 }],
    ['a refusal coded as a conflict', () => { throw new BackendError({ code: 'SOP_CONFLICT', message: 'Changed on the web' }); }, false, { status: 'conflict' }],
  ])('saves with the expected revision: %s', async (_name, answer, force, outcome) => {
    const { client, calls } = fake_client({ 'sops:save': answer });
    expect(await cloud_guide_backend(client, host, 'k1').save(guide, 4, force)).toEqual(outcome);
    expect(calls).toEqual([['sops:save', { sopId: 'k1', document: guide, expectedRevision: 4, force }]]);
  });

  it("rejects another refusal with the backend's sentence, and a forced save is never a conflict", async () => {
    const { client } = fake_client({ 'sops:save': () => { throw new BackendError({ code: 'SOP_CONFLICT', message: 'Not yours' }); } });
    await expect(cloud_guide_backend(client, host, 'k1').save(guide, 4, true)).rejects.toBe('Not yours');
  });

  it('reloads the record, says a deleted guide is gone, and names an upload by its reply', async () => {
    const answers = { 'sops:get': (): unknown => ({ document: guide, revision: 3, assetUrls: { a: 'https://s/a', b: 5 } }) };
    const { client } = fake_client(answers);
    const backend = cloud_guide_backend(client, host, 'k1');
    expect(await backend.loadLatest()).toEqual({ document: expect.objectContaining({ title: 'T' }), revision: 3, assetUrls: { a: 'https://s/a' } });
    answers['sops:get'] = () => null;
    await expect(backend.loadLatest()).rejects.toThrow(GUIDE_DELETED);
    const upload = { width: 10, height: 5, role: 'image' as const, sourceAssetId: 'a', document: guide };
    expect(await backend.uploadImage(new Blob(['x']), upload)).toEqual({ assetId: 'cloud-1', url: 'https://store.example/1.png' });
  });

  it('shares and publishes through the named functions with the guide id', async () => {
    const { client, calls } = fake_client({ 'sops:setAccess': () => null, 'sopPasswords:setPassword': () => null, 'sops:publish': () => ({ version: 2 }) });
    const ops = cloud_guide_ops(client, 'k1');
    await ops.setAccess({ access: 'link', allowEmbed: true });
    await ops.setPassword(null);
    expect(await ops.publish('Fixed step 2', 9)).toEqual({ version: 2 });
    expect(calls).toEqual([
      ['sops:setAccess', { sopId: 'k1', access: 'link', allowEmbed: true }],
      ['sopPasswords:setPassword', { sopId: 'k1', password: null }],
      ['sops:publish', { sopId: 'k1', changeNote: 'Fixed step 2', expectedRevision: 9 }],
    ]);
  });
});
