import { guide_asset_ids } from './guide_assets';
import type { GuideBlock, GuideDocument, GuideImage } from './guide_types';
import { normalize_sop_document } from './normalize_sop_document';

/** A guide's cloud link as the core replies it (`cloud.json`). */
export interface SopCloudLinkReply {
  readonly convexUrl: string;
  readonly sopId: string;
  readonly uid: string;
  readonly revision: number;
  readonly assets: Readonly<Record<string, string>>;
  readonly uploadedAt: number | null;
  readonly url: string;
  readonly fingerprint?: string;
  readonly orgId?: string;
  readonly orgName?: string;
}

export type GuideSaveReply =
  | { readonly status: 'saved'; readonly link: SopCloudLinkReply }
  | { readonly status: 'conflict'; readonly message: string }
  | { readonly status: 'gone'; readonly message: string };

/** The three upload steps, each already bound to the draft's id (and the save to its fingerprint). */
export interface GuideUploadOperations {
  begin(title: string): Promise<unknown>;
  asset(assetId: string): Promise<unknown>;
  save(document: GuideDocument, force: boolean): Promise<unknown>;
}

export interface GuideUploadOptions {
  readonly force?: boolean;
  readonly onProgress?: (done: number, total: number) => void;
}

export const UNREADABLE_SAVE_REPLY = 'Vantorix returned an unreadable reply to the save';
export const UNREADABLE_GUIDE = 'This guide could not be read for upload';

export function not_uploaded_message(count: number): string {
  return count === 1 ? '1 screenshot was not uploaded' : `${count} screenshots were not uploaded`;
}

function is_record(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function read_save_reply(reply: unknown): GuideSaveReply {
  if (is_record(reply)) {
    if (reply.status === 'saved' && is_record(reply.link)) return reply as unknown as GuideSaveReply;
    if ((reply.status === 'conflict' || reply.status === 'gone') && typeof reply.message === 'string') {
      return reply as unknown as GuideSaveReply;
    }
  }
  throw new Error(UNREADABLE_SAVE_REPLY);
}

// Every local image id swapped for its cloud one. The unblurred original that a blurred image
// keeps is never uploaded, so the cloud copy does not name it.
function with_cloud_ids(document: GuideDocument, cloud: ReadonlyMap<string, string>): GuideDocument {
  const missing = new Set<string>();
  const mapped = (id: string) => {
    const found = cloud.get(id);
    if (found === undefined) missing.add(id);
    return found ?? id;
  };
  const image = (value: GuideImage): GuideImage => {
    const { sourceAssetId: _source, renderedAssetId, ...rest } = value;
    return {
      ...rest,
      assetId: mapped(value.assetId),
      ...(renderedAssetId === undefined ? {} : { renderedAssetId: mapped(renderedAssetId) }),
    };
  };
  const block = (value: GuideBlock): GuideBlock => {
    switch (value.kind) {
      case 'step':
        return value.image === undefined ? value : { ...value, image: image(value.image) };
      case 'image':
        return { ...value, image: image(value.image) };
      case 'video':
        return value.poster === undefined ? value : { ...value, poster: image(value.poster) };
      default:
        return value;
    }
  };
  const replaced: GuideDocument = {
    ...document,
    ...(document.coverAssetId === undefined ? {} : { coverAssetId: mapped(document.coverAssetId) }),
    ...(document.branding?.logoAssetId === undefined
      ? {}
      : { branding: { ...document.branding, logoAssetId: mapped(document.branding.logoAssetId) } }),
    blocks: document.blocks.map(block),
  };
  if (missing.size > 0) throw new Error(not_uploaded_message(missing.size));
  return replaced;
}

async function upload_once(
  document: GuideDocument,
  operations: GuideUploadOperations,
  options: GuideUploadOptions,
): Promise<GuideSaveReply> {
  await operations.begin(document.title);
  const ids = guide_asset_ids(document);
  const cloud = new Map<string, string>();
  options.onProgress?.(0, ids.length);
  for (const [index, id] of ids.entries()) {
    const reply = await operations.asset(id);
    // An empty or odd answer maps nothing, and the check below names the image as not uploaded.
    if (typeof reply === 'string' && reply !== '') cloud.set(id, reply);
    options.onProgress?.(index + 1, ids.length);
  }
  const uploaded = normalize_sop_document(with_cloud_ids(document, cloud));
  if (uploaded === null) throw new Error(UNREADABLE_GUIDE);
  return read_save_reply(await operations.save(uploaded, options.force ?? false));
}

/**
 * Uploads a guide in its three steps and returns the save's outcome. A cloud copy reported gone
 * on the first attempt is made anew once (the save removed the old link, so the new copy gets a
 * new upload id); a second "gone" is the caller's to show.
 */
export async function upload_guide_to_cloud(
  document: GuideDocument,
  operations: GuideUploadOperations,
  options: GuideUploadOptions = {},
): Promise<GuideSaveReply> {
  const first = await upload_once(document, operations, options);
  if (first.status !== 'gone') return first;
  return upload_once(document, operations, options);
}
