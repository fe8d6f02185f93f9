import { guide_fingerprint } from '../../common/guide/guide_fingerprint';
import type { GuideDocument } from '../../common/guide/guide_types';
import { type GuideSaveReply, type SopCloudLinkReply, upload_guide_to_cloud } from '../../common/guide/upload_guide_to_cloud';
import { is_record } from '../../common/guide/capture_event';
import type { GuideCloudOps } from '../cloud/guide_cloud_ops';

/** The core's guide cloud commands for one draft, as the review reaches them; each rejects with the core's sentence. */
export interface DraftCloudCommands {
  link(): Promise<unknown>;
  siteStatus(): Promise<unknown>;
  begin(title: string): Promise<unknown>;
  asset(assetId: string): Promise<unknown>;
  save(document: GuideDocument, force: boolean, fingerprint: string): Promise<unknown>;
  /** One of the guide editor's backend calls, by name, with its arguments. */
  call(call: string, args: Readonly<Record<string, unknown>>): Promise<unknown>;
}

export type SiteStatus = 'on' | 'off' | 'unknown';

export const SITE_OFF = "SOPs aren't turned on for your Vantorix site yet";
export const UPLOAD_CONFLICT = 'This guide was changed on Vantorix after your last upload. Replace those changes with this draft?';

/** A cloud link as the core replies it, or null for none or an odd reply. */
export function read_cloud_link(reply: unknown): SopCloudLinkReply | null {
  return is_record(reply) && typeof reply.sopId === 'string' && typeof reply.url === 'string' ? (reply as unknown as SopCloudLinkReply) : null;
}

export function read_site_status(reply: unknown): SiteStatus {
  return reply === 'on' || reply === 'off' ? reply : 'unknown';
}

/** Uploads the draft with its images; the save names the fingerprint of the draft as uploaded. */
export function upload_draft(commands: DraftCloudCommands, document: GuideDocument, force: boolean, onProgress?: (done: number, total: number) => void): Promise<GuideSaveReply> {
  const fingerprint = guide_fingerprint(document);
  return upload_guide_to_cloud(
    document,
    { begin: (title) => commands.begin(title), asset: (assetId) => commands.asset(assetId), save: (uploaded, again) => commands.save(uploaded, again, fingerprint) },
    onProgress === undefined ? { force } : { force, onProgress },
  );
}

/** Sharing and publishing of the draft's cloud copy through the core's guide calls. */
export function draft_cloud_ops(commands: DraftCloudCommands, sopId: string): GuideCloudOps {
  return {
    setAccess: (change) => commands.call('setAccess', { sopId, ...change }),
    regenerateLink: () => commands.call('regenerateLink', { sopId }),
    setPassword: (password) => commands.call('setPassword', { sopId, password }),
    publish: (changeNote, expectedRevision) => commands.call('publish', { sopId, expectedRevision, ...(changeNote === '' ? {} : { changeNote }) }),
  };
}
