import { type CloudGuideAccess, guide_share_url, has_local_changes, read_cloud_guide_access } from '../../common/guide/cloud_guide';
import { check_guide_document } from '../../common/guide/guide_checks';
import { error_text } from '../../common/error_text';
import { fields } from '../../common/record_values';
import type { GuideHost } from '../hosts/guide_host';
import { open_guide, type OpenedGuide } from './guide_access';
import { expected_revision, required_text } from './guide_arguments';
import { guide_link, guide_store, type GuideLink, type GuideToolServices } from './guide_services';
import { require_sign_in, upload_guide } from './guide_upload';

const PUBLISH_CONFLICT =
  "This guide was changed on Vantorix after the last upload from this computer. Publish it from the website, or call sop_upload with replace: true to replace those changes with this computer's version (only when the owner asked), then publish again.";
const MAX_CHANGE_NOTE = 500;

/** The account's copy of a guide as its access settings read; none when it cannot be read. */
async function read_cloud_guide(host: GuideHost, cloudSopId: string): Promise<CloudGuideAccess | null> {
  try {
    return read_cloud_guide_access(await host.cloudCall('get', { sopId: cloudSopId }));
  } catch {
    return null;
  }
}

async function share_url_of(host: GuideHost, access: CloudGuideAccess | null): Promise<string | null> {
  if (access === null || access.access === 'private' || access.shareToken === null) return null;
  const web = await host.webUrl();
  return web === null ? null : guide_share_url(web, access.shareToken) || null;
}

/** The guide's link on the account, uploading it first as a private draft when `needed` says so. */
async function uploaded_link(host: GuideHost, guide: OpenedGuide, needed: (link: GuideLink | null) => boolean): Promise<{ readonly link: GuideLink; readonly uploadedFirst: boolean }> {
  const link = await guide_link(host, guide.id);
  if (link !== null && !needed(link)) return { link, uploadedFirst: false };
  return { link: await upload_guide(host, guide, false), uploadedFirst: true };
}

/** `sop_upload`: the guide as a private draft on the account. */
export async function upload_guide_tool(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const id = required_text(args, 'sopId');
  const guide = await open_guide(host, id, services.locale);
  const link = await upload_guide(host, guide, args.replace === true);
  return {
    sopId: id,
    uploaded: true,
    cloudSopId: link.sopId,
    url: link.url,
    note: 'Uploaded as a private draft on Vantorix. Unblurred originals stayed on this computer.',
  };
}

/** `sop_publish`: the guide as a numbered version, uploaded first when the account's copy is missing or older. */
export async function publish_guide(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const id = required_text(args, 'sopId');
  const expected = expected_revision(args.expectedRevision);
  const guide = await open_guide(host, id, services.locale);
  if (expected !== null && expected !== guide.revision) {
    throw new Error(`This guide changed since you read it (you have revision ${expected}, it is now ${guide.revision}). Read it again with sop_get and retry.`);
  }
  await require_sign_in(host);
  const errors = check_guide_document(guide.document).filter((finding) => finding.level === 'error');
  if (errors.length > 0) throw new Error(`Not published: ${errors.map((finding) => finding.message).join(' ')}`);
  const changeNote = typeof args.changeNote === 'string' ? args.changeNote.trim() : '';
  if (changeNote.length > MAX_CHANGE_NOTE) throw new Error(`changeNote can be at most ${MAX_CHANGE_NOTE} characters.`);
  const { link, uploadedFirst } = await uploaded_link(host, guide, (current) => has_local_changes(current, guide.document));
  let published: unknown;
  try {
    published = await host.cloudCall('publish', { sopId: link.sopId, ...(changeNote === '' ? {} : { changeNote }), expectedRevision: link.revision });
  } catch (error) {
    const text = error_text(error);
    if (/changed in another tab|SOP_CONFLICT/i.test(text)) throw new Error(PUBLISH_CONFLICT);
    throw error;
  }
  const reply = fields(published);
  const version = typeof published === 'number' ? published : typeof reply?.version === 'number' ? reply.version : null;
  const access = await read_cloud_guide(host, link.sopId);
  const shareUrl = await share_url_of(host, access);
  return {
    sopId: id,
    cloudSopId: link.sopId,
    version,
    uploadedFirst,
    url: link.url,
    access: access?.access ?? 'private',
    ...(shareUrl === null ? {} : { shareUrl }),
    note: shareUrl === null ? 'Published. The guide stays private until it is shared (sop_share).' : 'People with the link see this version from now on.',
  };
}

/** `sop_share`: the guide's link on or off, uploaded first when it never was. */
export async function share_guide(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const id = required_text(args, 'sopId');
  const access = args.access;
  if (access !== 'private' && access !== 'link') throw new Error('access must be private or link (set a password in the app).');
  const guide = await open_guide(host, id, services.locale);
  await require_sign_in(host);
  const { link, uploadedFirst } = await uploaded_link(host, guide, () => false);
  const before = await read_cloud_guide(host, link.sopId);
  await host.cloudCall('setAccess', {
    sopId: link.sopId,
    access,
    ...(typeof args.allowEmbed === 'boolean' ? { allowEmbed: args.allowEmbed } : {}),
    ...(typeof args.allowDownload === 'boolean' ? { allowDownload: args.allowDownload } : {}),
  });
  const after = await read_cloud_guide(host, link.sopId);
  const localChanges = !uploadedFirst && has_local_changes(link, guide.document);
  const shared = access === 'link';
  const notes = [
    ...(shared && before?.publishedVersion == null ? ['Sharing published v1.'] : []),
    ...(shared ? [] : ['Only the owner can open this guide now.']),
  ];
  return {
    sopId: id,
    cloudSopId: link.sopId,
    access: after?.access ?? access,
    shareUrl: shared ? await share_url_of(host, after) : null,
    allowEmbed: after?.allowEmbed ?? false,
    allowDownload: after?.allowDownload ?? false,
    publishedVersion: after?.publishedVersion ?? null,
    uploadedFirst,
    ...(notes.length === 0 ? {} : { note: notes.join(' ') }),
    ...(localChanges
      ? { localChanges: true, warning: 'Edits on this computer since the last upload are not on Vantorix. sop_publish updates Vantorix and publishes them.' }
      : {}),
  };
}
