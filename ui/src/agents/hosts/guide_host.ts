import type { RawBody } from '../../desktop/command_transport';
import { call_host_command, list_reply } from './call_host_command';
import type { HostCommands } from './host_commands';
import { bytes_reply, signed_in } from './signed_in';
import { bake_guide_asset, type GuideStillServices, render_guide_stills, type StillRequest, type StillResult } from './guide_stills';
import { configured_web_url, type SiteServices } from './site_features';

/** The guide drafts' operations for the guide tools. */
export interface GuideHost {
  list(): Promise<unknown[]>;
  get(id: string): Promise<unknown>;
  create(): Promise<unknown>;
  save(id: string, document: unknown, expectedRevision: number, summary: string): Promise<unknown>;
  remove(id: string): Promise<unknown>;
  /** Stills of a recording stored as the guide's assets: one image or `{error}` per frame, in order. */
  renderFrames(id: string, projectId: string, frames: readonly StillRequest[]): Promise<StillResult[]>;
  /** Draws annotations into a copy of an asset, stored under `newAssetId`; gives the copy's size. */
  bake(id: string, assetId: string, annotations: unknown, newAssetId: string): Promise<{ readonly width: number; readonly height: number }>;
  writeExport(id: string, fileName: string, contents: string): Promise<unknown>;
  writeExportFile(id: string, fileName: string, bytes: RawBody): Promise<unknown>;
  readAsset(id: string, assetId: string): Promise<Uint8Array>;
  readImportFile(path: string): Promise<unknown>;
  cloudCall(call: string, args: unknown): Promise<unknown>;
  webUrl(): Promise<string | null>;
  signedIn(): Promise<boolean>;
  cloudLink(id: string): Promise<unknown>;
  readonly upload: {
    begin(id: string, title: string): Promise<unknown>;
    asset(id: string, assetId: string): Promise<unknown>;
    save(id: string, document: unknown, force: boolean, fingerprint: string | null): Promise<unknown>;
  };
}

export type GuideHostServices = Omit<GuideStillServices, 'commands'>;

export function create_guide_host(commands: HostCommands, site: SiteServices, stills: GuideHostServices): GuideHost {
  const run = call_host_command;
  const drawing = { ...stills, commands };
  return {
    list: async () => list_reply(await run(() => commands.listSopDrafts())),
    get: (id) => run(() => commands.getSopDraft(id)),
    create: () => run(() => commands.agentCreateSop()),
    save: (id, document, expectedRevision, summary) => run(() => commands.agentSaveSop(id, document, expectedRevision, summary)),
    remove: (id) => run(() => commands.agentDeleteSop(id)),
    renderFrames: (id, projectId, frames) => render_guide_stills(drawing, id, projectId, frames),
    bake: async (id, assetId, annotations, newAssetId) => {
      const { width, height } = await bake_guide_asset(drawing, id, assetId, annotations, newAssetId);
      return { width, height };
    },
    writeExport: (id, fileName, contents) => run(() => commands.writeSopExport(id, fileName, contents)),
    writeExportFile: (id, fileName, bytes) => run(() => commands.writeSopExportFile(id, fileName, bytes)),
    readAsset: async (id, assetId) => bytes_reply(await run(() => commands.readSopAsset(id, assetId))),
    readImportFile: (path) => run(() => commands.readSopImportFile(path)),
    cloudCall: (call, args) => run(() => commands.editorSopCall(call, args)),
    webUrl: () => configured_web_url(site),
    signedIn: () => signed_in(commands),
    cloudLink: (id) => run(() => commands.sopCloudLink(id)),
    upload: {
      begin: (id, title) => run(() => commands.sopCloudBegin(id, title)),
      asset: (id, assetId) => run(() => commands.sopCloudAsset(id, assetId)),
      save: (id, document, force, fingerprint) => run(() => commands.sopCloudSave(id, document, force, fingerprint)),
    },
  };
}
