import { SopDraftEditor } from '../../sop/review/sop_draft_editor';
import { GUIDE_PICTURE_TOOLS } from './guide_picture_tools';

/** The review of a SOP draft, with the screenshot editor's renderer and editor from the screenshots feature. */
export function SopReviewScreen({ draftId }: { readonly draftId: string }) {
  return <SopDraftEditor draftId={draftId} pictures={GUIDE_PICTURE_TOOLS} />;
}
