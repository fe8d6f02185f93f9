import { count, fields, text } from '../../common/record_values';

/** A call-to-action button under the shared video. */
export interface Cta {
  readonly label: string;
  readonly url: string;
}

export interface CloudVideoAnalytics {
  readonly views: number;
  readonly viewers: number;
  readonly avgPercentWatched: number;
  readonly completionRate: number;
  /** How many views were watched to the end, when the web application tells. */
  readonly completedViews: number | null;
}

/** The sharing settings of a web copy, as `cloud_video_settings` and `update_cloud_video` answer them. */
export interface CloudVideoSettings {
  readonly videoId: string;
  readonly title: string;
  readonly description: string;
  /** The share link is on. */
  readonly public: boolean;
  readonly shareUrl: string | null;
  readonly hasPassword: boolean;
  readonly allowComments: boolean;
  readonly allowReactions: boolean;
  readonly allowDownload: boolean;
  readonly cta: Cta | null;
  readonly analytics: CloudVideoAnalytics | null;
}

/** Where the web copy of a recording stands, as the core reports it. */
export type CloudVideoStatus =
  | { readonly status: 'none' }
  | { readonly status: 'ready'; readonly settings: CloudVideoSettings }
  | { readonly status: 'otherSite'; readonly server: string }
  | { readonly status: 'gone'; readonly message: string }
  | { readonly status: 'otherTenant'; readonly orgId: string | null; readonly orgName: string | null };

function flag(value: unknown, otherwise: boolean): boolean {
  return typeof value === 'boolean' ? value : otherwise;
}

function read_cta(value: unknown): Cta | null {
  const record = fields(value);
  const label = text(record?.label);
  const url = text(record?.url);
  return label === null || url === null ? null : { label, url };
}

function read_analytics(value: unknown): CloudVideoAnalytics | null {
  const record = fields(value);
  if (record === null) return null;
  return {
    views: count(record.views) ?? 0,
    viewers: count(record.viewers) ?? 0,
    avgPercentWatched: count(record.avgPercentWatched) ?? 0,
    completionRate: count(record.completionRate) ?? 0,
    completedViews: count(record.completedViews),
  };
}

function read_settings(value: unknown): CloudVideoSettings | null {
  const record = fields(value);
  const videoId = text(record?.videoId);
  if (record === null || videoId === null) return null;
  return {
    videoId,
    title: text(record.title) ?? '',
    description: text(record.description) ?? '',
    public: flag(record.public, false),
    shareUrl: text(record.shareUrl),
    hasPassword: flag(record.hasPassword, false),
    allowComments: flag(record.allowComments, true),
    allowReactions: flag(record.allowReactions, true),
    allowDownload: flag(record.allowDownload, false),
    cta: read_cta(record.cta),
    analytics: read_analytics(record.analytics),
  };
}

/** The status of a core reply; null for anything that is not one. */
export function read_cloud_video_status(value: unknown): CloudVideoStatus | null {
  const record = fields(value);
  switch (record?.status) {
    case 'none':
      return { status: 'none' };
    case 'ready': {
      const settings = read_settings(record.settings);
      return settings === null ? null : { status: 'ready', settings };
    }
    case 'otherSite': {
      const server = text(record.server);
      return server === null ? null : { status: 'otherSite', server };
    }
    case 'gone':
      return { status: 'gone', message: text(record.message) ?? '' };
    case 'otherTenant':
      return { status: 'otherTenant', orgId: text(record.orgId), orgName: text(record.orgName) };
    default:
      return null;
  }
}

/** One change of a web copy's settings, the `change` of `update_cloud_video`. */
export type CloudVideoChange =
  | { readonly kind: 'details'; readonly title?: string; readonly description?: string }
  | { readonly kind: 'visibility'; readonly public: boolean }
  | { readonly kind: 'regenerateLink' }
  | { readonly kind: 'permissions'; readonly allowComments?: boolean; readonly allowReactions?: boolean; readonly allowDownload?: boolean }
  | { readonly kind: 'password'; readonly password: string | null }
  | { readonly kind: 'cta'; readonly cta: Cta | null };
