import { guide_limits } from '../../common/guide/guide_limits';
import { set_title } from '../../common/guide/step_edits';
import { open_guide, save_guide } from './guide_access';
import { expected_revision, required_text } from './guide_arguments';
import { guide_store, type GuideToolServices } from './guide_services';
import { too_long } from './guide_texts';
import { apply_guide_operations, check_operations } from './guide_update';

const step_count = (blocks: readonly { readonly kind: string }[]) => blocks.filter((block) => block.kind === 'step').length;

/** `sop_update`: a batch of operations saved as one revision, or nothing when any fails. */
export async function update_guide(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const id = required_text(args, 'sopId');
  if (args.expectedRevision === undefined || args.expectedRevision === null) throw new Error('expectedRevision is required: read the guide with sop_get first.');
  const expected = expected_revision(args.expectedRevision) ?? 0;
  const count = check_operations(args.operations).length;
  const guide = await open_guide(host, id, services.locale);
  const { document, insertedIds } = apply_guide_operations(guide.document, args.operations);
  const revision = await save_guide(host, id, document, expected, `MCP: ${count} ${count === 1 ? 'change' : 'changes'}`);
  return { sopId: id, revision, insertedIds, steps: step_count(document.blocks) };
}

/** `rename_sop`: a new title, saved only when it differs. */
export async function rename_guide(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const id = required_text(args, 'sopId');
  const guide = await open_guide(host, id, services.locale);
  const title = typeof args.title === 'string' ? args.title.trim() : '';
  if (title === '') throw new Error('title cannot be empty.');
  if (title.length > guide_limits.title) throw new Error(too_long('title', guide_limits.title));
  const previousTitle = guide.document.title;
  if (title === previousTitle) return { sopId: id, title, revision: guide.revision, changed: false };
  const revision = await save_guide(host, id, set_title(guide.document, title), guide.revision, `Renamed to ${title}`);
  return { sopId: id, title, previousTitle, revision, changed: true };
}

/** `sop_delete`: the guide and its images to the Trash, once it is known to exist. */
export async function delete_guide(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const id = required_text(args, 'sopId');
  const guide = await open_guide(host, id, services.locale);
  await host.remove(id);
  return { sopId: id, title: guide.document.title, movedToTrash: true };
}
