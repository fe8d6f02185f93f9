import { fields } from '../record_values';
import { guide_fingerprint } from './guide_fingerprint';

/** A guide's copy on the account as its access settings read: who can open it and what is published. */
export interface CloudGuideAccess {
  readonly _id: string;
  readonly revision: number;
  readonly publishedVersion: number | null;
  readonly publishedRevision: number | null;
  readonly access: 'private' | 'link' | 'password';
  readonly shareToken: string | null;
  readonly hasPassword: boolean;
  readonly allowEmbed: boolean;
  readonly allowDownload: boolean;
}

const whole = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? Math.round(value) : null);

/** The access view of a `sops:get` reply, or null when it names no guide. */
export function read_cloud_guide_access(value: unknown): CloudGuideAccess | null {
  const guide = fields(value);
  if (guide === null || typeof guide._id !== 'string') return null;
  return {
    _id: guide._id,
    revision: whole(guide.revision) ?? 0,
    publishedVersion: whole(guide.publishedVersion),
    publishedRevision: whole(guide.publishedRevision),
    access: guide.access === 'link' || guide.access === 'password' ? guide.access : 'private',
    shareToken: typeof guide.shareToken === 'string' ? guide.shareToken : null,
    hasPassword: guide.hasPassword === true,
    allowEmbed: guide.allowEmbed === true,
    allowDownload: guide.allowDownload === true,
  };
}

/** The public page of a guide shared by link; empty without a token. */
export function guide_share_url(webUrl: string, token: string | null): string {
  return token === null || token === '' ? '' : `${webUrl.replace(/\/+$/, '')}/p/${encodeURIComponent(token)}`;
}

/** Whether the guide changed since its last upload: a link without the fingerprint of this document. */
export function has_local_changes(link: { readonly fingerprint: string | null } | null, document: unknown): boolean {
  return link !== null && link.fingerprint !== guide_fingerprint(document);
}

export const NOT_PUBLISHED_YET = 'Not published yet';
export const ONLY_YOU = 'Only you can open this guide now';
export const LINK_IS_ON = 'Link is on';
export const FIRST_VERSION_SHARED = 'Published v1 · link is on';

/** "Not published yet", or the published version with a mark when the draft differs from it. */
export function publish_state_text(publishedVersion: number | null, draftDiffers: boolean): string {
  if (publishedVersion === null) return NOT_PUBLISHED_YET;
  return `Published v${publishedVersion}${draftDiffers ? ' · changes not published' : ''}`;
}

/** The label of the version a publish makes now. */
export function next_version_label(publishedVersion: number | null): string {
  return `v${(publishedVersion ?? 0) + 1}`;
}

const escape_attribute = (text: string) =>
  text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;').replaceAll('"', '&quot;').replaceAll("'", '&#39;');

/** The code that embeds a shared guide's page in another site; the title is escaped whole, so no attribute is broken out of. */
export function guide_embed_code(shareUrl: string, title: string): string {
  return `<iframe src="${escape_attribute(`${shareUrl}/embed`)}" width="100%" height="720" style="border:0;border-radius:12px" allowfullscreen title="${escape_attribute(title)}"></iframe>`;
}
