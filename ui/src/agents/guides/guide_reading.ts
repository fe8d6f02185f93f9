import { fields, list, text } from '../../common/record_values';
import { open_guide } from './guide_access';
import { optional_text, required_text } from './guide_arguments';
import { cloud_state, guide_link, guide_store, type GuideLink, type GuideToolServices } from './guide_services';
import { NOT_SIGNED_IN } from './guide_texts';
import { guide_view } from './guide_view';

const STATUSES = ['draft', 'published', 'archived'] as const;
const SORTS = ['newest', 'oldest', 'updated', 'name'] as const;
const NOT_BUILT = '(not built yet: sop_get builds it)';
const MAX_QUERY = 200;

interface DraftSummary {
  readonly id: string;
  readonly title: string;
  readonly createdAt: number;
  readonly updatedAt: number;
  readonly stepCount: number;
  readonly apps: readonly string[];
  readonly dir: string;
}

const number_of = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

function read_summary(value: unknown): DraftSummary | null {
  const record = fields(value);
  const id = text(record?.id);
  if (record === null || id === null) return null;
  return {
    id,
    title: text(record.title) ?? '',
    createdAt: number_of(record.createdAt),
    updatedAt: number_of(record.updatedAt),
    stepCount: number_of(record.stepCount),
    apps: list(record.apps).filter((app): app is string => typeof app === 'string'),
    dir: text(record.dir) ?? '',
  };
}

function one_of<T extends string>(value: unknown, allowed: readonly T[], message: string): T | undefined {
  if (value === undefined || value === null) return undefined;
  if (!allowed.includes(value as T)) throw new Error(message);
  return value as T;
}

const collator = (locale?: string) => new Intl.Collator(locale, { sensitivity: 'base' });

function sorted(drafts: DraftSummary[], sort: (typeof SORTS)[number], locale?: string): DraftSummary[] {
  const by = {
    newest: (a: DraftSummary, b: DraftSummary) => b.createdAt - a.createdAt,
    oldest: (a: DraftSummary, b: DraftSummary) => a.createdAt - b.createdAt,
    updated: (a: DraftSummary, b: DraftSummary) => b.updatedAt - a.updatedAt,
    name: (a: DraftSummary, b: DraftSummary) => collator(locale).compare(a.title, b.title),
  }[sort];
  return [...drafts].sort(by);
}

// The status of each uploaded guide from the account's guide list; a guide the list leaves out is a draft.
async function cloud_statuses(services: GuideToolServices, links: ReadonlyMap<string, GuideLink>): Promise<Map<string, string>> {
  const host = guide_store(services.guides);
  if (!(await host.signedIn())) throw new Error(`${NOT_SIGNED_IN} (status is read from the guides' copies on Vantorix.)`);
  const statuses = new Map<string, string>();
  for (const item of list(await host.cloudCall('list', {}))) {
    const record = fields(item);
    const id = text(record?._id);
    const status = text(record?.status);
    if (id !== null && status !== null) statuses.set(id, status);
  }
  return new Map([...links].map(([draftId, link]) => [draftId, statuses.get(link.sopId) ?? 'draft']));
}

/** `sop_list`: this computer's guides, filtered, sorted and cut to the limit; `total` counts them before the cut. */
export async function list_guides(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const status = one_of(args.status, STATUSES, 'status must be draft, published or archived.');
  const sort = one_of(args.sort, SORTS, 'sort must be newest, oldest, updated or name.') ?? 'newest';
  const limit = args.limit ?? 200;
  if (typeof limit !== 'number' || !Number.isInteger(limit) || limit < 1 || limit > 200) throw new Error('limit must be a whole number from 1 to 200.');
  const query = (optional_text(args.query) ?? '').slice(0, MAX_QUERY).toLocaleLowerCase(services.locale);
  const drafts = (await host.list()).map(read_summary).filter((draft): draft is DraftSummary => draft !== null);
  const matching = sorted(drafts.filter((draft) => draft.title.toLocaleLowerCase(services.locale).includes(query)), sort, services.locale);
  const links = new Map<string, GuideLink>();
  for (const draft of matching) {
    const link = await guide_link(host, draft.id);
    if (link !== null) links.set(draft.id, link);
  }
  const statuses = status !== undefined && links.size > 0 ? await cloud_statuses(services, links) : new Map<string, string>();
  const entries = matching.map((draft) => ({
    draft,
    status: statuses.get(draft.id) ?? 'draft',
  }));
  const kept = status === undefined ? entries : entries.filter((entry) => entry.status === status);
  return {
    total: kept.length,
    sops: kept.slice(0, limit).map(({ draft, status: guideStatus }) => {
      const cloud = cloud_state(links.get(draft.id) ?? null);
      return {
        sopId: draft.id,
        title: draft.title === '' ? NOT_BUILT : draft.title,
        steps: draft.stepCount,
        apps: draft.apps,
        uploaded: cloud.uploaded,
        cloudUrl: cloud.url,
        ...(status === undefined ? {} : { status: guideStatus }),
        createdAt: draft.createdAt,
        updatedAt: draft.updatedAt,
        dir: draft.dir,
      };
    }),
  };
}

/** `sop_get`: the guide view, after building a guide that has no document yet. */
export async function get_guide(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const id = required_text(args, 'sopId');
  const guide = await open_guide(host, id, services.locale);
  return guide_view(guide, cloud_state(await guide_link(host, id)));
}
