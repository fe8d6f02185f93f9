import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { BackendFailure } from './sync_backend.js';
import { makeCertificates } from './test_certificates.js';

const SIGNATURE = 'X-Amz-Signature=e2e';

/** A failure of an HTTP function with its error data, as the stand-in backend answers it. */
function functionFailure(message, data) {
  const error = new Error(`Uncaught ConvexError: ${message}`);
  error.data = data;
  return error;
}

/**
 * The backend's guide functions over one store of guides, as the core reaches them (HTTP functions
 * of `cloud`) and as the interface does (the live sync protocol: `queries`, `mutations`, `actions`
 * to hand to `attachSyncBackend`), with a storage over HTTPS of a certificate authority of its own
 * that serves the registered images under signed addresses. `environment` trusts that authority.
 * Every call is kept in `calls` as [path, args]; `changed()` is to be called after a change so live
 * queries answer again (set by the test once the sync backend exists).
 */
export async function startGuideSite(cloud) {
  const folder = await mkdtemp(join(tmpdir(), 'vantorix-guide-storage-'));
  const certificates = await makeCertificates(folder);
  const guides = new Map();
  const calls = [];
  const imageRequests = [];
  let created = 0;
  const site = { guides, calls, imageRequests, knownVideos: new Set(), changed: async () => undefined };

  const storage = createServer({ cert: certificates.cert, key: certificates.key }, (request, response) => {
    imageRequests.push(request.url);
    const match = /^\/images\/([^?]+)\?(.*)$/.exec(request.url);
    const file = match === null ? undefined : cloud.stored.get(decodeURIComponent(match[1]));
    if (file === undefined || match[2] !== SIGNATURE) {
      response.writeHead(403).end('denied');
      return;
    }
    response.writeHead(200, { 'Content-Type': file.contentType, 'Content-Length': file.bytes.length }).end(file.bytes);
  });
  await new Promise((done) => storage.listen(0, '127.0.0.1', done));
  const storageUrl = `https://127.0.0.1:${storage.address().port}`;

  const guide = (sopId) => {
    const found = guides.get(sopId);
    if (found === undefined) throw functionFailure('Guide not found', 'Guide not found');
    return found;
  };
  const asset_urls = (entry) => Object.fromEntries([...entry.assets].map(([assetId, storageId]) => [assetId, `${storageUrl}/images/${storageId}?${SIGNATURE}`]));
  const record = (entry) => ({
    _id: entry.sopId,
    document: entry.document,
    revision: entry.revision,
    assetUrls: asset_urls(entry),
    access: entry.access,
    hasPassword: entry.password !== null,
    publishedVersion: entry.versions.at(-1)?.number ?? null,
    publishedRevision: entry.versions.at(-1)?.revision ?? null,
    shareToken: entry.shareToken,
    allowEmbed: entry.allowEmbed,
    allowDownload: entry.allowDownload,
  });
  // Live queries answer again after the change; not awaited, as the sync backend handles one
  // message of a connection at a time and the refresh waits behind this one.
  const changed = (value) => {
    void site.changed();
    return value;
  };
  const save = ({ sopId, document, expectedRevision, force }) => {
    const entry = guide(sopId);
    if (!force && expectedRevision !== entry.revision) {
      throw functionFailure('changed', { code: 'SOP_CONFLICT', message: `This guide changed on Vantorix (now revision ${entry.revision})` });
    }
    entry.document = document;
    entry.revision += 1;
    return changed({ revision: entry.revision });
  };
  const logged = (handlers, unwrap) =>
    Object.fromEntries(
      Object.entries(handlers).map(([path, run]) => [
        path,
        async (request) => {
          const args = unwrap ? request.args : request;
          calls.push([path, args]);
          try {
            return await run(args);
          } catch (error) {
            // The live protocol carries a function's data on its own kind of failure.
            if (unwrap && error.data !== undefined) throw new BackendFailure(error.data);
            throw error;
          }
        },
      ]),
    );

  const http = {
    'sops:create': ({ title }) => {
      created += 1;
      const sopId = `sopRoad${created}`;
      guides.set(sopId, {
        sopId, title, document: null, revision: 1, assets: new Map(), access: 'private', password: null,
        shareToken: `share${created}tok`, allowEmbed: false, allowDownload: false, versions: [],
      });
      return changed({ sopId, revision: 1 });
    },
    'sops:registerAsset': ({ sopId, storageId }) => {
      const entry = guide(sopId);
      const assetId = `cloud-${storageId}`;
      entry.assets.set(assetId, storageId);
      return { assetId, url: asset_urls(entry)[assetId] };
    },
    'sops:save': save,
    'sops:get': ({ sopId }) => (guides.has(sopId) ? record(guide(sopId)) : null),
    'sopVideos:videoChoices': () => [...site.knownVideos].map((videoId) => ({ videoId, title: `Recording ${videoId}`, durationMs: 61_000, sharePath: `/v/${videoId}` })),
    'sops:list': () => [...guides.values()].map((entry) => ({ _id: entry.sopId, title: entry.document?.title ?? entry.title, stepCount: entry.document?.blocks.filter((b) => b.kind === 'step').length ?? 0, status: entry.status ?? 'draft' })),
    // The steps a recording adds; `site.knownVideos` holds the account's videos a step may name.
    'sopVideos:appendBlocks': ({ sopId, blocks, mainVideo }) => {
      const entry = guide(sopId);
      const named = [mainVideo?.videoId, ...blocks.map((block) => block.videoId)].filter((id) => id !== undefined);
      const unknown = named.find((id) => !site.knownVideos.has(id));
      if (unknown !== undefined) throw new Error(`Uncaught Error: Recording not found: ${unknown}`);
      entry.document ??= { version: 1, title: entry.title, summary: '', category: '', tags: [], blocks: [] };
      entry.document = { ...entry.document, blocks: [...(mainVideo === undefined ? [] : [{ id: `video-${sopId}`, kind: 'video', video: mainVideo }]), ...entry.document.blocks, ...blocks] };
      entry.revision += 1;
      return changed(null);
    },
  };
  const queries = {
    'sops:get': ({ sopId }) => (guides.has(sopId) ? record(guide(sopId)) : null),
    'sops:list': () => [...guides.values()].map((entry) => ({ _id: entry.sopId, title: entry.document?.title ?? entry.title, category: entry.document?.category ?? '' })),
    'sopVideos:forSop': () => null,
    'sops:insights': () => ({ viewCount: 12, uniqueViewers: 10, completedViewers: 3, reachedByStep: [10, 4] }),
    'sops:versions': ({ sopId }) => guide(sopId).versions.map(({ number, publishedAt, changeNote, document }) => ({ number, publishedAt, changeNote, stepCount: document.blocks.filter((b) => b.kind === 'step').length })),
    'sops:getVersion': ({ sopId, number }) => {
      const version = guide(sopId).versions.find((entry) => entry.number === number);
      return version === undefined ? null : { document: version.document, assetUrls: asset_urls(guide(sopId)) };
    },
    'sops:exportData': ({ sopId, draft }) => {
      const entry = guide(sopId);
      const live = entry.versions.at(-1);
      return { document: draft || live === undefined ? entry.document : live.document, revision: entry.revision, assetUrls: asset_urls(entry) };
    },
  };
  const mutations = {
    'sops:save': save,
    'sops:setAccess': ({ sopId, access, allowEmbed, allowDownload }) => {
      const entry = guide(sopId);
      entry.access = access;
      if (allowEmbed !== undefined) entry.allowEmbed = allowEmbed;
      if (allowDownload !== undefined) entry.allowDownload = allowDownload;
      // A guide shared before it was ever published gets its first version.
      if (access !== 'private' && entry.versions.length === 0) entry.versions.push({ number: 1, revision: entry.revision, publishedAt: Date.now(), changeNote: '', document: entry.document });
      return changed(null);
    },
    'sops:regenerateLink': ({ sopId }) => {
      guide(sopId).shareToken = `renewed${Date.now()}`;
      return changed(null);
    },
    'sops:publish': ({ sopId, changeNote, expectedRevision }) => {
      const entry = guide(sopId);
      if (expectedRevision !== entry.revision) throw functionFailure('changed', { code: 'SOP_CONFLICT', message: 'SOP_CONFLICT' });
      const number = entry.versions.length + 1;
      entry.versions.push({ number, revision: entry.revision, publishedAt: Date.now(), changeNote: changeNote ?? '', document: entry.document });
      return changed({ version: number });
    },
    'sops:restoreVersion': ({ sopId, number, expectedRevision }) => {
      const entry = guide(sopId);
      if (expectedRevision !== entry.revision) throw functionFailure('changed', { code: 'SOP_CONFLICT', message: 'This guide changed on Vantorix' });
      entry.document = entry.versions.find((version) => version.number === number).document;
      entry.revision += 1;
      return changed(null);
    },
  };
  const actions = {
    'sopPasswords:setPassword': ({ sopId, password }) => {
      guide(sopId).password = password;
      return changed(null);
    },
  };

  Object.assign(cloud.functions, logged(http, false));
  return Object.assign(site, {
    queries: logged(queries, true),
    mutations: logged(mutations, true),
    actions: logged(actions, true),
    environment: { SSL_CERT_FILE: certificates.ca },
    close: async () => {
      await new Promise((done) => storage.close(done));
      await rm(folder, { recursive: true, force: true });
    },
  });
}
