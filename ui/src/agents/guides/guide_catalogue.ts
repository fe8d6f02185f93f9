import type { ToolRecord } from '../catalogue/tool_record';
import type { GuideOperations } from './guide_operations';
import { GUIDE_SHARING_TOOLS } from './guide_sharing_tools';
import { GUIDE_EDITING_TOOLS } from './guide_tools';

/** The guides group of the catalogue. */
export const GUIDE_TOOLS: readonly ToolRecord<GuideOperations>[] = [...GUIDE_EDITING_TOOLS, ...GUIDE_SHARING_TOOLS];
