import type { GuideHost } from '../hosts/guide_host';
import type { LibraryHost } from '../hosts/library_host';
import { fields, text } from '../../common/record_values';
import { NO_GUIDES } from './guide_texts';
import type { GuideCloudState } from './guide_view';

/** What the guide tools work through: the window's guide store and its library for recordings. */
export interface GuideToolServices {
  readonly guides: GuideHost | null;
  readonly library: LibraryHost;
  /** The interface's locale, for the titles of guides built from captures. */
  readonly locale?: string;
}

/** The guide store of the window, or the sentence that says this window has none. */
export function guide_store(host: GuideHost | null | undefined): GuideHost {
  if (host === null || host === undefined) throw new Error(NO_GUIDES);
  return host;
}

/** A guide's cloud link as the core replies it, or null when it was never uploaded to this site. */
export interface GuideLink {
  readonly sopId: string;
  readonly uid: string;
  readonly revision: number;
  readonly url: string;
  readonly fingerprint: string | null;
}

export function read_guide_link(reply: unknown): GuideLink | null {
  const link = fields(reply);
  const sopId = text(link?.sopId);
  if (link === null || sopId === null || sopId === '') return null;
  return {
    sopId,
    uid: text(link.uid) ?? '',
    revision: typeof link.revision === 'number' && Number.isFinite(link.revision) ? Math.max(0, Math.round(link.revision)) : 0,
    url: text(link.url) ?? '',
    fingerprint: text(link.fingerprint),
  };
}

/** The link of a guide; one that cannot be read counts as none. */
export async function guide_link(host: GuideHost, id: string): Promise<GuideLink | null> {
  try {
    return read_guide_link(await host.cloudLink(id));
  } catch {
    return null;
  }
}

export function cloud_state(link: GuideLink | null): GuideCloudState {
  return { uploaded: link !== null, url: link === null || link.url === '' ? null : link.url };
}


/** A guide of this computer for other tools: nothing when there is no such guide, null when never uploaded, else its link. */
export async function guide_link_of(host: GuideHost | null, id: string): Promise<GuideLink | null | undefined> {
  if (host === null) return undefined;
  try {
    await host.get(id);
  } catch {
    return undefined;
  }
  return guide_link(host, id);
}
