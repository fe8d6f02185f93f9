import type { GuideBlock, GuideDocument, StepBlock } from './guide_types';
import { shareable_image as agent_image } from './shareable_guide';

// A step keeps what an agent edits or places by (text, note, image, times, video) and the
// target's name and role; typed values, addresses, window titles and selectors stay on this computer.
function agent_step(step: StepBlock): StepBlock {
  const { image, action, target, ...rest } = step;
  const named = {
    ...(target?.label === undefined ? {} : { label: target.label }),
    ...(target?.role === undefined ? {} : { role: target.role }),
    ...(target?.app === undefined ? {} : { app: target.app }),
  };
  return {
    ...rest,
    ...(action === undefined ? {} : { action: { type: action.type } }),
    ...(Object.keys(named).length === 0 ? {} : { target: named }),
    ...(image === undefined ? {} : { image: agent_image(image) }),
  };
}

function agent_block(block: GuideBlock): GuideBlock {
  switch (block.kind) {
    case 'step':
      return agent_step(block);
    case 'image':
      return { ...block, image: agent_image(block.image) };
    case 'video':
      return block.poster === undefined ? block : { ...block, poster: agent_image(block.poster) };
    default:
      return block;
  }
}

/** The guide as an agent reads it: no unblurred originals, editor documents, blur suggestions or private target data. */
export function sop_agent_view(document: GuideDocument): GuideDocument {
  return { ...document, blocks: document.blocks.map(agent_block) };
}
