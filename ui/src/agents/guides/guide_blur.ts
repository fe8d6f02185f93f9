import type { GuideDocument, GuideImage, StepBlock } from '../../common/guide/guide_types';
import { store_blur_asset, with_blur_marks, without_suggestions } from '../../common/guide/step_blurs';
import { open_guide, save_guide } from './guide_access';
import { expected_revision, id_list, required_text } from './guide_arguments';
import { guide_store, type GuideToolServices } from './guide_services';
import { pending_blurs } from './guide_view';

const NOTHING_TO_BLUR = 'Nothing to blur: no step has a matching Vozur Uriv suggestion. sop_get lists them under pendingBlurs.';

/**
 * `sop_blur`: the chosen suggestions of each chosen step drawn as blurs into a new picture of the
 * step's untouched source, which the step then shows; the suggestions applied are dropped.
 */
export async function blur_guide(services: GuideToolServices, args: Readonly<Record<string, unknown>>): Promise<unknown> {
  const host = guide_store(services.guides);
  const id = required_text(args, 'sopId');
  const expected = expected_revision(args.expectedRevision);
  const steps = id_list(args.stepIds, 'stepIds');
  const chosen = id_list(args.suggestionIds, 'suggestionIds');
  const guide = await open_guide(host, id, services.locale);
  let document: GuideDocument = guide.document;
  let blurred = 0;
  for (const block of guide.document.blocks) {
    if (block.kind !== 'step' || block.image === undefined || (steps !== null && !steps.has(block.id))) continue;
    const suggestions = (block.image.suggestedRedactions ?? []).filter((suggestion) => chosen === null || chosen.has(suggestion.id));
    if (suggestions.length === 0) continue;
    const image: GuideImage = block.image;
    const source = image.sourceAssetId ?? image.assetId;
    const annotations = with_blur_marks(image, suggestions);
    const { assetId, written } = await store_blur_asset(document, source, (newId) => host.bake(id, source, annotations, newId));
    const shown: GuideImage = {
      ...without_suggestions(image, new Set(suggestions.map((suggestion) => suggestion.id))),
      assetId,
      sourceAssetId: source,
      width: written.width,
      height: written.height,
      annotations,
    };
    document = { ...document, blocks: document.blocks.map((candidate) => (candidate.id === block.id ? ({ ...(candidate as StepBlock), image: shown } as StepBlock) : candidate)) };
    blurred += suggestions.length;
  }
  if (blurred === 0) throw new Error(NOTHING_TO_BLUR);
  const revision = await save_guide(host, id, document, expected ?? guide.revision, `Blurred ${blurred} private ${blurred === 1 ? 'detail' : 'details'}`);
  return {
    sopId: id,
    revision,
    blurred,
    pendingBlurs: pending_blurs(document),
    message: 'Blurred for good in the shown image; the untouched capture stays on this computer and is never uploaded.',
  };
}
